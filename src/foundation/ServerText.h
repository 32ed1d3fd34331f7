#pragma once
// Text that came from a server (headlines, articles, broker replies, product names) as it
// may be shown: without the Unicode controls that change the direction of what follows
// them (U+202A-U+202E embeddings and overrides, U+2066-U+2069 isolates). A server could
// otherwise make "txt.exe" read as "exe.txt". Everything else stays byte for byte,
// including bytes that are not UTF-8.
#include <string>
#include <string_view>

namespace nuvela::ServerText {

std::string displayable(std::string_view utf8);
// The same, keeping the text's own memory when there is nothing to remove (the common case:
// a catalogue of tens of thousands of names is read without a copy of each).
std::string displayable(std::string&& utf8);

}  // namespace nuvela::ServerText
