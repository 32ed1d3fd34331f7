#pragma once
// The search key of a Chinese name: the first letters of the customary reading of its
// characters (the stored pinyin: "招商银行" -> "zsyx") and, position by position, the other
// initials of characters read in several ways. Traders type the reading they say, and
// 行 is háng in every bank's name, so "zsyh" finds 招商银行 as well as "zsyx" does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nuvela {

class PinyinKey {
public:
    PinyinKey() = default;
    // The key of a name; its text is Pinyin::chineseCharactersToPinyin of the name.
    static PinyinKey ofName(std::string_view name);
    // A key known by its text alone (the archives keep no more): it matches that text,
    // ignoring case, and nothing else.
    static PinyinKey ofText(std::string text);

    const std::string& text() const { return text_; }
    // Whether the typed text (lower case) runs along consecutive positions of the key, each
    // typed character being the position's letter or one of its other letters. The empty
    // text matches nothing.
    bool contains(std::string_view lowerTyped) const {
        // Inline: the keyboard search asks every product of the catalogue at each key press.
        if (!otherLetters_.empty()) return containsWithOtherLetters(lowerTyped);
        return !lowerTyped.empty() && std::string_view(text_).find(lowerTyped) != std::string_view::npos;
    }

private:
    static constexpr std::size_t kOthersPerPosition = 2;

    void appendOtherLetters(uint32_t initials);
    bool containsWithOtherLetters(std::string_view lowerTyped) const;
    bool matchesAt(std::size_t start, std::string_view lowerTyped) const;

    std::string text_;
    // The other lower-case letters each position of text_ is typed with, two per position,
    // NUL where there are fewer: the initials of its character's other readings, or the
    // letter itself where a text kept by an archive has it in capitals. Empty when no
    // position has any, as for most names; short enough to stay inside the string for
    // most that have (no allocation of its own per product).
    std::string otherLetters_;
};

}  // namespace nuvela
