#include "foundation/Pinyin.h"

#include "foundation/PinyinTable.h"
#include "foundation/Utf16.h"

namespace nuvela {

char pinyinFirstLetter(char16_t unit) {
    if (unit >= PinyinTable::kFirst && unit <= PinyinTable::kLast) {
        return PinyinTable::kFirstLetters[unit - PinyinTable::kFirst];
    }
    return static_cast<char>(unit & 0xFF);
}

std::string Pinyin::chineseCharactersToPinyin(const std::string& text) {
    std::string letters;
    Utf16::forEachUnit(text, [&letters](char16_t unit) {
        if (unit < 0x80) {
            const char c = static_cast<char>(unit);
            letters += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            return;
        }
        // Anything else counts only when the table knows its reading; its low byte
        // would be a meaningless Latin-1 character in a search key.
        const bool inTable = unit >= PinyinTable::kFirst && unit <= PinyinTable::kLast;
        const char letter = inTable ? pinyinFirstLetter(unit) : '\0';
        if (letter != '\0') letters += letter;
    });
    return letters;
}

}  // namespace nuvela
