/*
 * Builds search keys and matches typed letters against them. ofName takes the main letters first,
 * then walks the same name again for the other initials; ofText has only a text and uses the
 * second string for its capitals. Both leave otherLetters_ either empty or exactly two bytes per
 * letter of text_, and matchesAt relies on that for its offsets.
 */
#include "foundation/PinyinKey.h"

#include "foundation/Pinyin.h"
#include "foundation/PinyinTable.h"
#include "foundation/Utf16.h"

#include <algorithm>
#include <bit>

namespace nuvela {

// A character of the table has at most three initials (NUL ends its letters): its letter
// in the key and two others.
static_assert(sizeof(PinyinTable::SeveralInitials::letters) == 1 + 2 + 1);

PinyinKey PinyinKey::ofName(std::string_view name) {
    PinyinKey key;
    Pinyin::FirstLetters first = Pinyin::firstLetters(name);
    key.text_ = std::move(first.letters);
    // Most names have no character of several readings and carry no other letters.
    if (!first.severalInitials) return key;
    key.otherLetters_.reserve(key.text_.size() * kOthersPerPosition);
    Utf16::forEachUnit(name, [&key](char16_t unit) {
        // Must skip the same units as firstLetters, or the two strings would drift apart. For 行
        // the set {h, x} less its own x leaves h; a unit with one initial leaves 0 and adds two
        // NULs.
        if (const std::optional<char> letter = pinyinKeyLetter(unit)) {
            key.appendOtherLetters(pinyinInitials(unit) & ~pinyinInitialBit(*letter));
        }
    });
    return key;
}

void PinyinKey::appendOtherLetters(uint32_t initials) {
    std::size_t written = 0;
    for (; initials != 0 && written < kOthersPerPosition; ++written) {
        otherLetters_ += static_cast<char>('a' + std::countr_zero(initials));
        // Clears the lowest set bit, so the letters come out in alphabetical order.
        initials &= initials - 1;
    }
    otherLetters_.append(kOthersPerPosition - written, '\0');
}

PinyinKey PinyinKey::ofText(std::string text) {
    PinyinKey key;
    key.text_ = std::move(text);
    const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (std::any_of(key.text_.begin(), key.text_.end(), isCapital)) {
        for (const char c : key.text_) {
            // "ZSy" keeps its text and gets z, NUL, s, NUL, NUL, NUL, so a typed "zs" matches.
            key.otherLetters_ += isCapital(c) ? static_cast<char>(c - 'A' + 'a') : '\0';
            key.otherLetters_.append(kOthersPerPosition - 1, '\0');
        }
    }
    return key;
}

bool PinyinKey::containsWithOtherLetters(std::string_view lowerTyped) const {
    // The length test also keeps the unsigned subtraction below from wrapping.
    if (lowerTyped.empty() || lowerTyped.size() > text_.size()) return false;
    const std::size_t lastStart = text_.size() - lowerTyped.size();
    for (std::size_t start = 0; start <= lastStart; ++start) {
        if (matchesAt(start, lowerTyped)) return true;
    }
    return false;
}

bool PinyinKey::matchesAt(std::size_t start, std::string_view lowerTyped) const {
    for (std::size_t i = 0; i < lowerTyped.size(); ++i) {
        const char typed = lowerTyped[i];
        const std::size_t position = start + i;
        if (text_[position] == typed) continue;
        // NUL pads the other letters, and is no letter typed.
        const char* others = otherLetters_.data() + position * kOthersPerPosition;
        static_assert(kOthersPerPosition == 2);
        if (typed == '\0' || (others[0] != typed && others[1] != typed)) return false;
    }
    return true;
}

}  // namespace nuvela
