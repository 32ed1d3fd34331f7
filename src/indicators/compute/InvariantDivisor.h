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

// The same for the common case of the formulas: a divisor d of 2 .. 2^16 (a period) and
// numerators of magnitude below 2^(64 - ceil(log2 d)), which every sum or weighted sum of
// at most d 32-bit values is. Then the quotient is the high half of one multiply by
// ceil(2^64 / d), with no correction steps: the division costs no more than a product on
// the dependency chain of a recurrence.
class PeriodDivisor {
public:
    static constexpr int64_t kLargest = int64_t{1} << 16;
    static bool handles(int64_t divisor) { return divisor >= 2 && divisor <= kLargest; }

    // divisor must satisfy handles().
    explicit PeriodDivisor(int64_t divisor);

    // n / divisor, truncated toward zero, for |n| < 2^(64 - ceil(log2 divisor)).
    int64_t divide(int64_t n) const
    {
        if (n >= 0)
            return static_cast<int64_t>(divideMagnitude(static_cast<uint64_t>(n)));
        return -static_cast<int64_t>(divideMagnitude(0 - static_cast<uint64_t>(n)));
    }

    uint64_t divideMagnitude(uint64_t n) const
    {
        return static_cast<uint64_t>((static_cast<unsigned __int128>(magic) * n) >> 64);
    }

    // ceil(2^64 / divisor).
    uint64_t multiplier() const { return magic; }

private:
    uint64_t magic = 0;
};

}  // namespace nuvela
