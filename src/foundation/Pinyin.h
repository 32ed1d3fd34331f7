#pragma once
// First letters of the Mandarin pinyin of Chinese text: the search key of products and
// markets ("中国" -> "zg", "沪深300" -> "hs300").
#include <string>

namespace nuvela {

// For U+4E00..U+9FA5 the first letter of the character's reading (lower case); for any
// other unit its low 8 bits. A character of the range without a known reading gives '\0'.
char pinyinFirstLetter(char16_t unit);

class Pinyin {
public:
    // One letter per UTF-16 unit of the UTF-8 text, in order, then lower-cased. ASCII
    // passes through; a unit that is neither ASCII nor a character with a known reading
    // is skipped.
    static std::string chineseCharactersToPinyin(const std::string& text);
};

}  // namespace nuvela
