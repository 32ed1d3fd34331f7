// Division rounded towards minus infinity: a negative value that does not divide evenly
// goes one further down than C++'s `/`, whatever the signs, and an exact one does not.
#include "platform/FloorDivision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace nuvela {
namespace {

TEST(FloorDivision, RoundsTowardsMinusInfinityForEverySign) {
    struct Case {
        int64_t value;
        int64_t divisor;
        int64_t expected;
    };
    constexpr int64_t kDay = 86400;
    const Case cases[] = {
        {7, 2, 3},
        {-7, 2, -4},
        {7, -2, -4},
        {-7, -2, 3},
        {0, 5, 0},
        {-6, 3, -2},  // exact: no step down
        {6, -3, -2},
        {-1, 1000, -1},  // a millisecond before the epoch is in its second -1
        {-1000, 1000, -1},
        {-1001, 1000, -2},
        {-1, kDay, -1},  // a second before 1900 is in day -1
        {kDay - 1, kDay, 0},
        {-kDay - 1, kDay, -2},
        {std::numeric_limits<int64_t>::min(), kDay, std::numeric_limits<int64_t>::min() / kDay - 1},
        {std::numeric_limits<int64_t>::max(), -1, -std::numeric_limits<int64_t>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(floorDiv(c.value, c.divisor), c.expected) << c.value << " / " << c.divisor;
}

}  // namespace
}  // namespace nuvela
