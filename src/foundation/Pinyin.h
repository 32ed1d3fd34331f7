#pragma once
// First letters of the Mandarin pinyin of Chinese text: the search key of products and
// markets ("中国" -> "zg", "沪深300" -> "hs300").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

// For U+4E00..U+9FA5 the first letter of the character's reading (lower case); for any
// other unit its low 8 bits. A character of the range without a known reading gives '\0'.
char pinyinFirstLetter(char16_t unit);

// The letter a UTF-16 unit of a name adds to its first letters: ASCII in lower case, a
// character with a known reading its first letter; none for any other unit.
std::optional<char> pinyinKeyLetter(char16_t unit);

// A lower-case letter as a bit of an initials set: bit 0 for 'a' ... bit 25 for 'z'; 0 for
// any other character.
constexpr uint32_t pinyinInitialBit(char letter) {
    return (letter >= 'a' && letter <= 'z') ? uint32_t{1} << (letter - 'a') : 0;
}

// Every letter that a reading of a character of U+4E00..U+9FA5 begins with: its first
// letter and, for a character read in several ways, the others too (行 xíng and háng: h
// and x). 0 for any other unit and for a character without a known reading.
uint32_t pinyinInitials(char16_t unit);

class Pinyin {
public:
    // One letter per UTF-16 unit of the UTF-8 text, in order, then lower-cased. ASCII
    // passes through; a unit that is neither ASCII nor a character with a known reading
    // is skipped.
    static std::string chineseCharactersToPinyin(const std::string& text);

    struct FirstLetters {
        std::string letters;          // as chineseCharactersToPinyin gives them
        bool severalInitials = false;  // some character of the text has other initials too
    };
    static FirstLetters firstLetters(std::string_view text);
};

}  // namespace nuvela
