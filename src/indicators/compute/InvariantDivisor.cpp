#include "indicators/compute/InvariantDivisor.h"

#include <bit>

namespace nuvela {

InvariantDivisor::InvariantDivisor(int64_t divisor)
{
    negativeDivisor = divisor < 0;
    const uint64_t d = negativeDivisor ? 0 - static_cast<uint64_t>(divisor) : static_cast<uint64_t>(divisor);
    if (d == 0) {
        // magic 0 and shifts of 63 give 0 for every numerator.
        shift1 = 1;
        shift2 = 63;
        return;
    }
    // l = ceil(log2 d); magic = floor(2^64 * (2^l - d) / d) + 1, which fits in 64 bits.
    const unsigned l = d == 1 ? 0 : 64 - static_cast<unsigned>(std::countl_zero(d - 1));
    const unsigned __int128 span = (static_cast<unsigned __int128>(1) << l) - d;
    magic = static_cast<uint64_t>((span << 64) / d + 1);
    shift1 = l < 1 ? l : 1;
    shift2 = l > 1 ? l - 1 : 0;
}

PeriodDivisor::PeriodDivisor(int64_t divisor)
{
    // ceil(2^64 / d) = floor((2^64 - 1) / d) + 1 (2^64 - 1 is odd, so for a power of two as
    // well); it fits in 64 bits for d >= 2.
    magic = UINT64_MAX / static_cast<uint64_t>(divisor) + 1;
}

}  // namespace nuvela
