/*
 * Holds two precomputed dividers to the results of the built-in division operator over many pairs
 * of divisor and numerator. The numerators mix hand-picked limits with values from a fixed-seed
 * generator, so a failing pair comes back on each run. The general divider takes divisors of
 * either sign and gives 0 for a zero divisor, where the operator cannot serve as the measure. The
 * period divider is tested at both ends of the divisors it accepts, and for each divisor up to a
 * numerator limit derived from it.
 */
#include "indicators/compute/InvariantDivisor.h"

#include <bit>
#include <gtest/gtest.h>
#include <vector>

namespace nuvela {
namespace {

std::vector<int64_t> numerators()
{
    std::vector<int64_t> values{0, 1, -1, 2, -2, 7, -7, INT64_MAX, INT64_MIN, INT64_MIN + 1,
                                INT32_MAX, INT32_MIN, int64_t{1} << 40, -(int64_t{1} << 40)};
    uint64_t state = 12345;
    for (int k = 0; k < 2000; ++k) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const int64_t v = static_cast<int64_t>(state);
        values.push_back(v);
        // The arithmetic shift by 0 to 62 bits keeps the sign and spreads the magnitudes: a shift
        // of 62 leaves just -2 to 1, while unshifted values are nearly always huge.
        values.push_back(v >> (k % 63));
    }
    return values;
}

TEST(InvariantDivisor, GivesTheQuotientOfTheDivisionOperator)
{
    const std::vector<int64_t> ns = numerators();
    std::vector<int64_t> divisors;
    for (int64_t d = 1; d <= 300; ++d) {
        divisors.push_back(d);
        divisors.push_back(-d);
    }
    for (int64_t d : {int64_t{1} << 31, (int64_t{1} << 31) + 1, int64_t{1000000007}, INT64_MAX,
                      (int64_t{1} << 62) + 3})
        divisors.push_back(d);
    for (int64_t d : divisors) {
        const InvariantDivisor divisor(d);
        for (int64_t n : ns) {
            if (n == INT64_MIN && d == -1)
                continue;  // the operator itself has no result there
            ASSERT_EQ(divisor.divide(n), n / d) << n << " / " << d;
        }
    }
}

TEST(InvariantDivisor, DividesUnsignedMagnitudes)
{
    const InvariantDivisor divisor(25);
    // The last two numerators do not fit a signed 64-bit integer, so they would go wrong if the
    // magnitude were handled as signed.
    for (uint64_t n : {uint64_t{0}, uint64_t{24}, uint64_t{25}, UINT64_MAX, uint64_t{1} << 63})
        EXPECT_EQ(divisor.divideMagnitude(n), n / 25) << n;
}

TEST(InvariantDivisor, ZeroDividesToZero)
{
    EXPECT_EQ(InvariantDivisor(0).divide(12345), 0);
    EXPECT_EQ(InvariantDivisor(0).divide(INT64_MIN), 0);
}

TEST(PeriodDivisor, GivesTheQuotientForEveryNumeratorOfItsRange)
{
    // Every divisor up to 1000 and the largest ones, against numerators at the range's
    // edge, around its multiples, and spread over it, of both signs.
    std::vector<int64_t> divisors;
    for (int64_t d = 2; d <= 1000; ++d)
        divisors.push_back(d);
    for (int64_t d : {4095, 4096, 4097, 32767, 32768, 32769, 65521, 65535, 65536})
        divisors.push_back(d);
    uint64_t state = 99;
    for (int64_t d : divisors) {
        ASSERT_TRUE(PeriodDivisor::handles(d));
        const PeriodDivisor divisor(d);
        // This is the bit width of d - 1, and the numerator limit shrinks as it grows. For d =
        // 1000, 999 needs 10 bits and the limit is 2^54 - 1; for d = 65536 it is 16 bits and 2^48
        // - 1, which still covers a 32-bit value times d.
        const unsigned bits = 64 - static_cast<unsigned>(std::countl_zero(static_cast<uint64_t>(d - 1)));
        const int64_t limit = static_cast<int64_t>((uint64_t{1} << (64 - bits)) - 1);
        std::vector<int64_t> ns{0, 1, d - 1, d, d + 1, limit, limit - 1, (limit / d) * d,
                                (limit / d) * d - 1, int64_t{INT32_MAX} * d, int64_t{INT32_MIN} * d};
        for (int k = 0; k < 200; ++k) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            ns.push_back(static_cast<int64_t>(state % static_cast<uint64_t>(limit)));
        }
        for (int64_t n : ns) {
            ASSERT_EQ(divisor.divide(n), n / d) << n << " / " << d;
            ASSERT_EQ(divisor.divide(-n), -n / d) << -n << " / " << d;
        }
    }
    EXPECT_FALSE(PeriodDivisor::handles(1));
    EXPECT_FALSE(PeriodDivisor::handles(65537));
}

}  // namespace
}  // namespace nuvela
