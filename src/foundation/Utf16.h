#pragma once
// UTF-8 <-> UTF-16 for the utilities that work unit by unit (obscuring, pinyin,
// traditional conversion). Invalid UTF-8 bytes become U+FFFD; unpaired surrogates are
// written as their three-byte forms so that a round trip keeps every unit.
#include <string>
#include <string_view>

namespace nuvela {

class Utf16 {
public:
    static std::u16string fromUtf8(std::string_view utf8);
    static std::string toUtf8(std::u16string_view utf16);
};

}  // namespace nuvela
