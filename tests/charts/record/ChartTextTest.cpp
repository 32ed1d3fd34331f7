// Price text, "HH:MM" reading and digit counts of the charts.
#include "charts/record/IPhConst.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace nuvela {
namespace {

struct DotCase {
    int64_t value;
    uint32_t dot;
    const char* text;
};

TEST(ChartText, ToDotFormatsExactlyWithImpliedDecimals) {
    const DotCase cases[] = {
        {98765, 2, "987.65"},
        {-5, 1, "-0.5"},
        {7, 0, "7"},
        {0, 0, "0"},
        {0, 3, "0.000"},
        {-150, 2, "-1.50"},
        {150, 2, "1.50"},
        {5, 3, "0.005"},
        {-5, 3, "-0.005"},
        {12345, 3, "12.345"},
        // Beyond a float's 24-bit mantissa: every digit must survive.
        {16777217, 2, "167772.17"},
        {16777217, 0, "16777217"},
        {std::numeric_limits<int32_t>::min(), 2, "-21474836.48"},
        {std::numeric_limits<int32_t>::max(), 4, "214748.3647"},
        {std::numeric_limits<int64_t>::max(), 0, "9223372036854775807"},
        {std::numeric_limits<int64_t>::max(), 9, "9223372036.854775807"},
        {std::numeric_limits<int64_t>::min(), 0, "-9223372036854775808"},
        {std::numeric_limits<int64_t>::min(), 19, "-0.9223372036854775808"},
        {1, 20, "0.00000000000000000001"},
        {-1, 9, "-0.000000001"},
    };
    for (const DotCase& c : cases) {
        EXPECT_EQ(ToDot(c.value, c.dot), c.text) << c.value << " dot " << c.dot;
    }
}

TEST(ChartText, ToDotCutsAbsurdDecimalsInsteadOfGrowingWithoutEnd) {
    const std::string text = ToDot(3, 1000000);
    EXPECT_EQ(text.size(), 66u);  // "0." and 64 decimals
    EXPECT_EQ(text.substr(0, 2), "0.");
    EXPECT_EQ(text.back(), '3');
}

// Where a read-out row is short of room a value loses the decimals that three significant
// digits do not need, rounded; a small difference keeps them all.
TEST(ChartText, ToDotShortenedKeepsThreeSignificantDigits) {
    const DotCase cases[] = {
        {64012, 2, "640"},          // a gold price: a whole price
        {64062, 2, "641"},          // rounded, not cut
        {-64062, 2, "-641"},        // away from zero below it too
        {6451, 2, "64.5"},          // two digits before the point keep one after it
        {-123, 2, "-1.23"},         // a MACD of gold keeps every decimal
        {-12, 1, "-1.2"},
        {5, 2, "0.05"},             // fewer than three digits at all: as written
        {-4, 2, "-0.04"},
        {345678, 1, "34568"},
        {99446, 3, "99.4"},
        {99996, 3, "100"},          // rounding up reaches a digit more
        {9996, 2, "100"},
        {52, 0, "52"},              // no decimals to shorten
        {std::numeric_limits<int64_t>::min(), 2, "-92233720368547758"},  // the 64-bit ends
        {std::numeric_limits<int64_t>::max(), 1, "922337203685477581"},
        {std::numeric_limits<int64_t>::max(), 20, "0.0922"},
        {123456789, 30, "0.000000000000000000000123"},  // more decimals than a power of ten in 64 bits
    };
    for (const DotCase& c : cases) EXPECT_EQ(ToDotShortened(c.value, c.dot), c.text) << c.value << " dot " << c.dot;
}

TEST(ChartText, TimeToMinsReadsSessionBounds) {
    const std::pair<const char*, int32_t> cases[] = {
        {"09:30", 570}, {"21:00", 1260}, {"02:30", 150}, {"00:00", 0}, {"23:59", 1439},
        {"ab:cd", 0},   {"", 0},         {"10", 600},    {"9:30", 540},  // "9:" reads 9, "0" reads 0
    };
    for (const auto& [text, minutes] : cases) EXPECT_EQ(timeToMins(text), minutes) << text;
}

TEST(ChartText, CountTenCountsDecimalDigits) {
    const std::pair<int32_t, int32_t> cases[] = {
        {9, 1}, {10, 2}, {0, 1}, {-12345, 1}, {99, 2}, {100, 3}, {2147483647, 10}, {std::numeric_limits<int32_t>::min(), 1},
    };
    for (const auto& [n, digits] : cases) EXPECT_EQ(countTen(n), digits) << n;
}

}  // namespace
}  // namespace nuvela
