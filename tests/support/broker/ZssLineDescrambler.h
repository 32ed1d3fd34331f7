#pragma once
// Reads back a scrambled Zss line (broker types "zss2", "zss3", "zss4"): six digits of
// start key k0, then three digits per character. With k = k0 and m = k0 + 333333, each
// three-digit value b gives the character (b xor (k >> 8)) & 0xFF, and k becomes
// (b + k) * m + 31877 modulo 2^32. Written from that formula, not from the client's code.
#include <optional>
#include <string>

namespace nuvela {

// The line as UTF-8 text (every character is U+0000..U+00FF), or none when the line is
// not a key followed by whole groups of three digits.
std::optional<std::string> descrambleZssLine(const std::string& digits);

}  // namespace nuvela
