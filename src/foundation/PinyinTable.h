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
    // Entry n belongs to kFirst + n: a lower-case letter, or NUL without a reading.
    static const char kFirstLetters[];
};

}  // namespace nuvela
