#pragma once
// Prices and money at the desk: fixed-point integers of ten-thousandths, so sums never
// round and a price typed with any of the exchanges' decimals reads exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

using DeskFixed = int64_t;
inline constexpr DeskFixed kDeskScale = 10000;

class DeskNumber {
public:
    // A positive or zero decimal text of at most four decimals ("61230", "3525.5"); none
    // for anything else (signs, blanks, exponents, empty, out of range).
    static std::optional<DeskFixed> parseDecimal(std::string_view text);
    // A whole number of lots, 1 or more and at most a million.
    static std::optional<int64_t> parseLots(std::string_view text);
    // The value with exactly `decimals` decimals (0 to 4), truncated toward zero.
    static std::string format(DeskFixed value, int decimals);
};

}  // namespace nuvela
