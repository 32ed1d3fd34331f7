#pragma once
// GB 18030 <-> UTF-8 through iconv with per-thread descriptors. Invalid or incomplete
// input gives std::nullopt, never a half-converted text.
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

std::optional<std::string> gb18030ToUtf8(std::string_view gbBytes);
std::optional<std::string> utf8ToGb18030(std::string_view utf8);
// True when every code point of the UTF-8 text is valid UTF-8 (used before encoding).
bool isValidUtf8(std::string_view text);

}  // namespace nuvela
