// The exchange time of a connection's last push: a field push's time of day is dated from
// the latest time known (the next day past midnight), whole quotes and the pushed clock
// carry their date, the time never goes back, and with no push the server clock stands in.
#include "quote/session/LastPushTime.h"

#include "foundation/APUtils.h"
#include "foundation/ServerClock.h"
#include "quote/messages/TDateTime.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvela {
namespace {

// "yyyy-MM-dd HH:mm:ss" at the exchange as wire seconds.
int64_t wire(const std::string& text) {
    const auto instant = APUtils::dateFromString(text);
    EXPECT_TRUE(instant.has_value()) << text;
    return std::chrono::floor<std::chrono::seconds>(instant->time_since_epoch()).count() +
           APUtils::kSecondsFrom1900To1970 + APUtils::kReferenceZoneHours * 3600;
}

struct Push {
    char kind;         // t: time of day (111), w: dated (101 or 119)
    const char* time;  // "HH:mm:ss" for t, "yyyy-MM-dd HH:mm:ss" for w
};

TEST(LastPushTimeTest, DatesEachPushAndNeverGoesBack) {
    struct Case {
        const char* name;
        std::vector<Push> pushes;
        const char* expected;
    };
    const Case cases[] = {
        {"a field push on the day of the clock", {{'w', "2026-12-11 14:59:50"}, {'t', "14:59:58"}}, "2026-12-11 14:59:58"},
        {"past midnight", {{'w', "2026-12-11 23:59:58"}, {'t', "00:00:03"}}, "2026-12-12 00:00:03"},
        {"a late push keeps the later time", {{'t', "10:00:05"}, {'w', "2026-12-14 10:00:10"}, {'t', "10:00:07"}},
         "2026-12-14 10:00:10"},
        {"whole quotes after the field pushes", {{'t', "20:59:59"}, {'w', "2026-12-14 21:00:01"}}, "2026-12-14 21:00:01"},
        {"a time of day out of range is no time", {{'w', "2026-12-14 09:00:00"}, {'t', "24:00:00"}}, "2026-12-14 09:00:00"},
    };
    const ServerClock::Date saved = ServerClock::getInstance().now();
    ServerClock::getInstance().set(*APUtils::dateFromString("2026-12-14 09:59:00"));
    for (const Case& c : cases) {
        LastPushTime last;
        for (const Push& push : c.pushes) {
            if (push.kind == 'w') {
                last.noteWireTime(wire(push.time));
            } else {
                const std::string t = push.time;
                last.noteTimeOfDay(std::stoi(t.substr(0, 2)), std::stoi(t.substr(3, 2)), std::stoi(t.substr(6, 2)));
            }
        }
        EXPECT_EQ(last.wireSeconds(), wire(c.expected)) << c.name;
        EXPECT_EQ(last.pricesFrozenAt(), wire(c.expected)) << c.name;
    }

    LastPushTime none;
    EXPECT_FALSE(none.wireSeconds().has_value());
    EXPECT_EQ(none.pricesFrozenAt(), wire("2026-12-14 09:59:00")) << "no push: the server clock";
    none.noteTimeOfDay(10, 0, 1);
    EXPECT_EQ(none.wireSeconds(), wire("2026-12-14 10:00:01")) << "dated from the server clock";
    none.clear();
    EXPECT_FALSE(none.wireSeconds().has_value());

    // A server that reports no usable time (a clock of 0 is 1899): the machine's clock at
    // the exchange stands in, and a dated push of that kind is no time.
    ServerClock::getInstance().set(TDateTime(0.0).getNSDate());
    const int64_t machineAtExchange = std::chrono::floor<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count() + APUtils::kSecondsFrom1900To1970 + 8 * 3600;
    EXPECT_NEAR(static_cast<double>(none.pricesFrozenAt()), static_cast<double>(machineAtExchange), 5.0);
    none.noteWireTime(0);
    EXPECT_FALSE(none.wireSeconds().has_value());
    none.noteTimeOfDay(9, 0, 0);
    ASSERT_TRUE(none.wireSeconds().has_value());
    EXPECT_GE(*none.wireSeconds(), machineAtExchange - 86400) << "dated from the machine's clock, not 1899";
    ServerClock::getInstance().set(saved);
}

}  // namespace
}  // namespace nuvela
