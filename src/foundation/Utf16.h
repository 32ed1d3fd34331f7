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
    // Calls `take` with each UTF-16 unit of the text in turn, as fromUtf8 gives them,
    // without making the UTF-16 text (a catalogue's tens of thousands of names are read so).
    template <class Take>
    static void forEachUnit(std::string_view utf8, Take&& take) {
        std::size_t at = 0;
        while (at < utf8.size()) {
            const char32_t cp = decode(utf8, at);
            if (cp >= 0x10000) {
                const char32_t v = cp - 0x10000;
                take(static_cast<char16_t>(0xD800 + (v >> 10)));
                take(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            } else {
                take(static_cast<char16_t>(cp));
            }
        }
    }

private:
    // One code point at `at`, which it moves past (see fromUtf8 for malformed input).
    static char32_t decode(std::string_view utf8, std::size_t& at);
};

}  // namespace nuvela
