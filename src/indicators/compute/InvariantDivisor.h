#pragma once
// Truncating integer division by a divisor that stays the same for a whole pass over a
// series. The formulas divide every bar by the same period; a division instruction costs
// more than everything else a bar needs, so the division is done with a 128-bit multiply
// and shifts (Granlund and Montgomery's method), which gives exactly the quotient of the
// '/' operator for every numerator.
#include <cstdint>

namespace nuvela {

class InvariantDivisor {
public:
    // A divisor of 0 divides everything to 0 (no caller divides by 0).
    explicit InvariantDivisor(int64_t divisor);

    // n / divisor, truncated toward zero.
    int64_t divide(int64_t n) const
    {
        const bool negativeNumerator = n < 0;
        const uint64_t magnitude = negativeNumerator ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
        const uint64_t q = divideMagnitude(magnitude);
        return static_cast<int64_t>(negativeNumerator != negativeDivisor ? 0 - q : q);
    }

    // n / |divisor| for an unsigned n.
    uint64_t divideMagnitude(uint64_t n) const
    {
        const uint64_t t = static_cast<uint64_t>((static_cast<unsigned __int128>(magic) * n) >> 64);
        return (t + ((n - t) >> shift1)) >> shift2;
    }

private:
    uint64_t magic = 0;
    unsigned shift1 = 0;
    unsigned shift2 = 0;
    bool negativeDivisor = false;
};

}  // namespace nuvela
