#pragma once
// Integer division rounded towards minus infinity, for calendar and bucket arithmetic on
// times that may lie before their epoch (a wire time before 1900, a negative offset):
// C++'s `/` rounds towards zero, which would put -1 s in day 0 rather than day -1.
#include <cstdint>

namespace nuvela {

// `divisor` must not be 0.
constexpr int64_t floorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace nuvela
