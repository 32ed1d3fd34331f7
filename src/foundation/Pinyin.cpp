#include "foundation/Pinyin.h"

#include "foundation/PinyinTable.h"
#include "foundation/Utf16.h"

#include <algorithm>
#include <bitset>

namespace nuvela {

namespace {

bool inTable(char16_t unit) { return unit >= PinyinTable::kFirst && unit <= PinyinTable::kLast; }

// Which characters of the table have several initials, one bit each: a name's characters
// are looked up at every code-table load, and most have a single initial.
const std::bitset<PinyinTable::kCount>& severalInitials() {
    static const std::bitset<PinyinTable::kCount> characters = [] {
        std::bitset<PinyinTable::kCount> bits;
        for (std::size_t i = 0; i < PinyinTable::kSeveralInitialsCount; ++i) {
            bits.set(PinyinTable::kSeveralInitials[i].character - PinyinTable::kFirst);
        }
        return bits;
    }();
    return characters;
}

}  // namespace

char pinyinFirstLetter(char16_t unit) {
    if (inTable(unit)) return PinyinTable::kFirstLetters[unit - PinyinTable::kFirst];
    return static_cast<char>(unit & 0xFF);
}

std::optional<char> pinyinKeyLetter(char16_t unit) {
    if (unit < 0x80) {
        const char c = static_cast<char>(unit);
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // Anything else counts only when the table knows its reading; its low byte would be a
    // meaningless Latin-1 character in a search key.
    const char letter = inTable(unit) ? pinyinFirstLetter(unit) : '\0';
    if (letter == '\0') return std::nullopt;
    return letter;
}

uint32_t pinyinInitials(char16_t unit) {
    if (!inTable(unit)) return 0;
    if (!severalInitials().test(unit - PinyinTable::kFirst)) return pinyinInitialBit(pinyinFirstLetter(unit));
    const auto* begin = PinyinTable::kSeveralInitials;
    const auto* end = begin + PinyinTable::kSeveralInitialsCount;
    const auto* found = std::lower_bound(
        begin, end, unit, [](const PinyinTable::SeveralInitials& entry, char16_t c) { return entry.character < c; });
    uint32_t initials = 0;
    for (const char* letter = found->letters; *letter != '\0'; ++letter) initials |= pinyinInitialBit(*letter);
    return initials;
}

std::string Pinyin::chineseCharactersToPinyin(const std::string& text) { return firstLetters(text).letters; }

Pinyin::FirstLetters Pinyin::firstLetters(std::string_view text) {
    FirstLetters first;
    const auto& several = severalInitials();
    Utf16::forEachUnit(text, [&first, &several](char16_t unit) {
        if (const std::optional<char> letter = pinyinKeyLetter(unit)) {
            first.letters += *letter;
            if (inTable(unit) && several.test(unit - PinyinTable::kFirst)) first.severalInitials = true;
        }
    });
    return first;
}

}  // namespace nuvela
