#pragma once
// Generated data (tools/unihan/generate.py): first letters of the Mandarin readings of
// U+4E00..U+9FA5.
#include <cstddef>

namespace nuvela {

class PinyinTable {
public:
    static constexpr char16_t kFirst = 0x4E00;
    static constexpr char16_t kLast = 0x9FA5;
    static constexpr std::size_t kCount = kLast - kFirst + 1;  // 20,902
    // Entry n belongs to kFirst + n: the first letter of its customary reading (lower
    // case), or NUL without a reading.
    static const char kFirstLetters[];

    // A character read in several ways whose readings begin with different letters
    // (行 xíng and háng: "hx"): every such letter, in alphabetical order, NUL-terminated.
    struct SeveralInitials {
        char16_t character;
        char letters[4];
    };
    // In code-point order; characters of one initial are not listed.
    static const SeveralInitials kSeveralInitials[];
    static const std::size_t kSeveralInitialsCount;
};

}  // namespace nuvela
