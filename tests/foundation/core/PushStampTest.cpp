// A pushed time of day takes the date of the newest time held, and the next date when it
// lies more than an hour before that time (a night session past midnight): the rule every
// page's clock and every quote connection's last push date their pushes by.
#include "foundation/PushStamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace nuvela {
namespace {

TEST(PushStamp, APushTakesTheDayOfTheNewestStampAndRollsPastMidnight) {
    const int64_t day = 3'974'400'000 - 3'974'400'000 % 86400;
    struct Case {
        const char* name;
        int64_t reference;
        int h, m, s;
        int64_t expected;
    };
    const Case cases[] = {
        {"same day", day + 9 * 3600, 9, 30, 5, day + 9 * 3600 + 30 * 60 + 5},
        {"slightly late push", day + 10 * 3600, 9, 59, 0, day + 9 * 3600 + 59 * 60},
        {"past midnight", day + 23 * 3600 + 59 * 60 + 58, 0, 0, 1, day + 86400 + 1},
        {"an hour back is still today", day + 3 * 3600, 2, 0, 0, day + 2 * 3600},
        {"a second more than an hour back is tomorrow", day + 3 * 3600, 1, 59, 59, day + 86400 + 3600 + 59 * 60 + 59},
    };
    for (const Case& c : cases) EXPECT_EQ(PushStamp::stamp(c.reference, c.h, c.m, c.s), c.expected) << c.name;
    // A damaged time of day stamps nothing.
    EXPECT_EQ(PushStamp::stamp(day, 24, 0, 0), std::nullopt);
    EXPECT_EQ(PushStamp::stamp(day, 9, 60, 0), std::nullopt);
    EXPECT_EQ(PushStamp::stamp(day, 255, 255, 255), std::nullopt);
}

}  // namespace
}  // namespace nuvela
