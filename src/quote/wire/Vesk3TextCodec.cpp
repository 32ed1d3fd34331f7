/*
 * Converts text fields between their wire encoding and UTF-8, answering nullopt when the converter
 * or the validity check refuses the input.
 */
#include "quote/wire/Vesk3TextCodec.h"

#include "platform/Gb18030.h"

#include <algorithm>

namespace nuvela {

namespace {

// The cast matters where char is signed: byte 0xB0 would compare as -80 and pass for ASCII. Empty
// text counts as ASCII.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<std::string> decodeGb18030Field(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    return gb18030ToUtf8(bytes);
}

std::optional<std::string> decodeUtf8Field(std::string_view bytes) {
    if (!isValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
}

// Vesk3Writer turns a nullopt from here into a field of zeros.
std::optional<std::string> encodeGb18030Field(const std::string& text) {
    if (isAscii(text)) return text;
    return utf8ToGb18030(text);
}

std::optional<std::string> encodeUtf8Field(const std::string& text) {
    if (!isValidUtf8(text)) return std::nullopt;
    return text;
}

}  // namespace nuvela
