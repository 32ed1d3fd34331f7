#pragma once
// Number and time text shared by every chart and indicator pane: prices with implied
// decimals, "HH:MM" session bounds, and the digit count the floating boxes use to
// right-align numbers. Pure functions, callable from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

// The value with `dot` implied decimals, formatted exactly over the full 64 bits (no
// floating point on the way): (98765, 2) "987.65", (-5, 1) "-0.5", (0, 3) "0.000",
// (7, 0) "7", (16777217, 2) "167772.17". Decimals beyond 64 are cut to 64.
std::string ToDot(int64_t value, uint32_t dot);

// The value as ToDot writes it, with fewer decimals where a row is short of room: the fewest
// (none at the least) that still keep three significant digits, rounded half away from zero:
// (64012, 2) "640", (64062, 2) "641", (6451, 2) "64.5", (-123, 2) "-1.23", (345678, 1)
// "34568", (5, 2) "0.05".
std::string ToDotShortened(int64_t value, uint32_t dot);

// Minutes since midnight of an "HH:MM" text, read as the two-digit hour times 60 plus the
// number from the fourth character on ("09:30" 570, "02:30" 150). A part without leading
// digits counts as 0, so a malformed text gives a number rather than failing.
int32_t timeToMins(std::string_view text);


// Decimal digits of n: 1 for every n below 10 (zero and negative numbers too), else one
// more than the digits of n / 10. Callers multiply it by a pixel width per digit.
int32_t countTen(int32_t n);

}  // namespace nuvela
