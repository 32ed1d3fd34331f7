#pragma once
// The text conversions of the field codec. ASCII is the same in GB 18030 and UTF-8, so the
// common case (codes, numbers, names in Latin letters) skips the converter.
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

// GB 18030 bytes to UTF-8; nullopt when they are not valid GB 18030.
std::optional<std::string> decodeGb18030Field(std::string_view bytes);
// Checks UTF-8 bytes; nullopt when they are not valid UTF-8.
std::optional<std::string> decodeUtf8Field(std::string_view bytes);
// UTF-8 text to GB 18030 bytes; nullopt when the text cannot be converted.
std::optional<std::string> encodeGb18030Field(const std::string& text);
// The UTF-8 text itself; nullopt when it is not valid UTF-8.
std::optional<std::string> encodeUtf8Field(const std::string& text);

}  // namespace nuvela
