// Wire times are exchange wall-clock seconds since 1900; their text must not depend on
// the machine's time zone. Every case runs under TZ=UTC and TZ=Asia/Shanghai.
#include "foundation/APUtils.h"
#include "foundation/DatePattern.h"
#include "foundation/ServerClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace nuvela {
namespace {

// Seconds from 1900-01-01 to 1970-01-01: 70 years of 365 days and 17 leap days make 25567 days,
// times 86400. Adding it turns a Unix-style count into a wire time.
constexpr double kEpoch = 2208988800.0;
// 2024-03-15 21:05:09 on the wire clock.
constexpr double kFriday = 1710536709.0 + kEpoch;
// 2024-02-29 23:59:59 on the wire clock.
constexpr double kLeapDay = 1709251199.0 + kEpoch;

// Runs each test once per zone name with TZ set to it, and puts the process's own setting back
// afterwards so that later tests are not affected.
class WireTimeTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        hadZone_ = old != nullptr;
        // Copied, because the setenv below may invalidate the pointer that getenv returned.
        if (hadZone_) oldZone_ = old;
        setenv("TZ", GetParam(), 1);
        // The C library may keep the zone it read earlier; tzset makes it take up the new TZ.
        tzset();
    }
    void TearDown() override {
        // A variable that was absent is removed again, since an empty TZ is a setting of its own
        // and not the same as none.
        if (hadZone_) setenv("TZ", oldZone_.c_str(), 1); else unsetenv("TZ");
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string oldZone_;
};

struct TextCase {
    int kind;
    double wireTime;
    int zoneHours;
    const char* pattern;
    const char* text;
};

// A wire time before 1970 gives the text "0" and no date. From there on the text is the wall clock
// the wire carries: the kind 2 cases with zones 8, 1, -5 and 9 all read 21:05:09. The fraction in
// kFriday + 0.75 is dropped, not rounded up.
TEST_P(WireTimeTest, WireTimeToText) {
    const TextCase cases[] = {
        {1, 0, 8, "yyyy-MM-dd HH:mm:ss", "0"},
        {1, kEpoch - 1, 8, "yyyy-MM-dd HH:mm:ss", "0"},
        {1, kEpoch + 28800, 8, "yyyy-MM-dd HH:mm:ss", "1970-01-01 08:00:00"},  // the instant 1970-01-01 00:00 UTC
        {1, kFriday, 8, "yyyy-MM-dd HH:mm:ss", "2024-03-15 21:05:09"},
        {1, kFriday + 0.75, 8, "yyyy-MM-dd HH:mm:ss", "2024-03-15 21:05:09"},
        {1, kFriday, 8, "yyyy-MM-dd HH:mm", "2024-03-15 21:05"},
        {1, kFriday, 8, "HH:mm:ss", "21:05:09"},
        {1, kFriday, 8, "yyyyMMdd", "20240315"},
        {1, kFriday, 8, "MM-dd", "03-15"},
        {1, kLeapDay, 8, "yyyy-MM-dd HH:mm:ss", "2024-02-29 23:59:59"},
        {1, kLeapDay + 1, 8, "yyyy-MM-dd HH:mm:ss", "2024-03-01 00:00:00"},
        {2, kFriday, 8, "yyyy-MM-dd HH:mm:ss", "2024-03-15 21:05:09"},
        // An exchange in another zone: its own wall clock, as the wire carries it.
        {2, kFriday, 1, "yyyy-MM-dd HH:mm:ss", "2024-03-15 21:05:09"},
        {2, kFriday, -5, "yyyy-MM-dd HH:mm:ss", "2024-03-15 21:05:09"},
        {2, kFriday, 9, "yyyy-MM-dd HH:mm:ss", "2024-03-15 21:05:09"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(APUtils::timeIntervalSince1900ToDateTimeString(c.kind, c.wireTime, c.zoneHours, c.pattern), c.text)
            << "kind " << c.kind << " zone " << c.zoneHours << " t " << static_cast<int64_t>(c.wireTime);
    }
}

// Unlike the text, an instant does depend on the zone: it is the wire time less kEpoch less the
// zone's hours. For zone 8, 28800 - 8 * 3600 = 0; for zone -5, 0 + 5 * 3600 = 18000.
TEST_P(WireTimeTest, WireTimeToInstant) {
    using std::chrono::seconds;
    EXPECT_EQ(APUtils::timeIntervalSince1900ToDate(1, kEpoch + 28800, 8), APUtils::Date(seconds(0)));
    EXPECT_EQ(APUtils::timeIntervalSince1900ToDate(2, kEpoch + 3600, 1), APUtils::Date(seconds(0)));
    EXPECT_EQ(APUtils::timeIntervalSince1900ToDate(2, kEpoch, -5), APUtils::Date(seconds(18000)));

    const APUtils::Date server{seconds(1700000000)};
    // The clock is one shared instance and must be set before the checks below, which expect
    // exactly this instant back as the fallback.
    ServerClock::getInstance().set(server);
    EXPECT_EQ(APUtils::timeIntervalSince1900ToDate(1, 0, 8), server);       // no time: the server's
    EXPECT_EQ(APUtils::timeIntervalSince1900ToDate(3, kFriday, 8), server);  // unknown kind: the server's
    // Kind 0 falls back to the server's time as well: 1700000000 is 2023-11-14 22:13:20 UTC, shown
    // eight hours later.
    EXPECT_EQ(APUtils::timeIntervalSince1900ToDateTimeString(0, kFriday, 8, "yyyy-MM-dd HH:mm:ss"),
              "2023-11-15 06:13:20");
    EXPECT_EQ(APUtils::currentDateTime(), "2023-11-15 06:13:20");
}

TEST_P(WireTimeTest, DatesReadAndWriteAtTheReferenceOffset) {
    const auto date = APUtils::dateFromString("2026-12-01 09:00:00");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->time_since_epoch(), std::chrono::seconds(1796086800));  // 01:00 UTC
    EXPECT_EQ(APUtils::stringFromDate(*date), "2026-12-01 09:00:00");
    EXPECT_EQ(APUtils::stringFromDate(*date, "yyyy-MM-dd"), "2026-12-01");
    EXPECT_TRUE(APUtils::dateFromString("2026-12-07", "yyyy-MM-dd").has_value());
    EXPECT_TRUE(APUtils::dateFromString("20261207", "yyyyMMdd").has_value());

    // Parsing is strict: a part missing, a field out of range, a day the month does not have, or a
    // character left over gives no date. Nothing is carried over, so February 30 does not become
    // March 1.
    for (const char* bad : {"", "2026-12-01", "2026-13-01 00:00:00", "2026-02-30 00:00:00", "2026-12-01 24:00:00",
                            "2026-12-01 09:00:00x", "garbage"}) {
        EXPECT_FALSE(APUtils::dateFromString(bad).has_value()) << bad;
    }
    // Beyond what the clock holds (years 1678 to 2261) a date does not parse rather than
    // overflow: an update server may answer any year.
    EXPECT_TRUE(APUtils::dateFromString("2261-12-31", "yyyy-MM-dd").has_value());
    EXPECT_TRUE(APUtils::dateFromString("1678-12-31", "yyyy-MM-dd").has_value());
    for (const char* far : {"2263-01-01", "9999-12-31", "0001-01-01", "1600-06-30"})
        EXPECT_FALSE(APUtils::dateFromString(far, "yyyy-MM-dd").has_value()) << far;
}

TEST_P(WireTimeTest, CalendarComparisonsUseTheWireClock) {
    // The two times are only 40 seconds apart, yet year, month and minute all differ: what counts
    // is the calendar field, not the distance.
    const double newYearsEve = 1735689570.0 + kEpoch;  // 2024-12-31 23:59:30
    const double newYear = 1735689610.0 + kEpoch;      // 2025-01-01 00:00:10
    EXPECT_FALSE(APUtils::isInTheSameYearBewteenTimeInterval(newYearsEve, newYear));
    EXPECT_FALSE(APUtils::isInTheSameMonthBewteenTimeInterval(newYearsEve, newYear));
    EXPECT_FALSE(APUtils::isInSameMinuteSine1900(newYearsEve, newYear));
    EXPECT_TRUE(APUtils::isInTheSameYearBewteenTimeInterval(newYear, newYear + 86400 * 30));
    // 28 days before February 29 is February 1, so both ends of the month are covered; one second
    // more, below, is March.
    EXPECT_TRUE(APUtils::isInTheSameMonthBewteenTimeInterval(kLeapDay - 86400 * 28, kLeapDay));
    EXPECT_FALSE(APUtils::isInTheSameMonthBewteenTimeInterval(kLeapDay, kLeapDay + 1));
    // kFriday is 21:05:09, so these are 21:05:00 and 21:05:59, the first and last second of one
    // clock minute. Adding 51 gives 21:06:00, another minute though less than 60 seconds away.
    EXPECT_TRUE(APUtils::isInSameMinuteSine1900(kFriday - 9, kFriday + 50));
    EXPECT_FALSE(APUtils::isInSameMinuteSine1900(kFriday, kFriday + 51));
}

TEST_P(WireTimeTest, NewTimeOfDayKeepsTheWireDay) {
    const int64_t friday = static_cast<int64_t>(kFriday);
    // Wire midnight of the same day, got by taking off the 21:05:09 that kFriday carries; the
    // expected values are offsets from it.
    const int64_t midnight = friday - (21 * 3600 + 5 * 60 + 9);
    EXPECT_EQ(APUtils::upateTimeSince1900ByHHMMSS(friday, 9, 0, 0), midnight + 9 * 3600);
    EXPECT_EQ(APUtils::upateTimeSince1900ByHHMMSS(friday, 0, 0, 0), midnight);
    EXPECT_EQ(APUtils::upateTimeSince1900ByHHMMSS(friday, 23, 59, 59), midnight + 86399);
    // The result is still a wire time, so it goes through the same formatter and must show the old
    // date with the new time.
    EXPECT_EQ(APUtils::timeIntervalSince1900ToDateTimeString(
                  1, static_cast<double>(APUtils::upateTimeSince1900ByHHMMSS(friday, 14, 30, 5)), 8, "yyyy-MM-dd HH:mm:ss"),
              "2024-03-15 14:30:05");
}

INSTANTIATE_TEST_SUITE_P(Zones, WireTimeTest, testing::Values("UTC", "Asia/Shanghai"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // googletest allows only letters, digits and underscores in these
                             // names, and "Asia/Shanghai" has a slash. The index follows the order
                             // of the values above.
                             return std::string(info.index == 0 ? "Utc" : "Shanghai");
                         });

struct ZoneCase {
    std::optional<std::string> name;
    int hours;
};

// East (东) counts positive and west (西) negative. Names that are not recognised, absent or empty
// give 8, and so do numbers beyond the accepted ones: 东12区 is 12 but 东13区 is 8, and 东30虚拟 is 30
// but 东31虚拟 is 8.
TEST(StringToTimezoneTest, ExchangeZoneNames) {
    const ZoneCase cases[] = {
        {"东8区", 8},   {"西5区", -5},   {"西12区", -12},  {"西1区", -1},        {"东1区", 1},
        {"东12区", 12}, {"格林威治标准时区", 0},            {"国际日期变更线", 13}, {"东14虚拟", 14},
        {"东30虚拟", 30}, {"东31虚拟", 8}, {"东13区", 8},   {"东8", 8},           {"", 8},
        {std::nullopt, 8}, {"西0区", 8},
    };
    for (const ZoneCase& c : cases) {
        EXPECT_EQ(APUtils::stringToTimezone(c.name), c.hours) << c.name.value_or("(none)");
    }
}

// Every part of a pattern: field runs of each width, quoted text, a doubled quote and a
// quote left open.
TEST(DatePatternTest, FormatsEachPartOfAPattern) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    // DatePattern counts from 1970, so kEpoch is not added here.
    const int64_t friday = 1710536709;  // 2024-03-15 21:05:09
    // A single letter writes a number without padding, as in 24/3/15. Quoted text is copied
    // without its quotes, two quotes in a row write one, and an open quote makes the rest literal,
    // so its mm stays as letters.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2024-03-15 21:05:09"},
        {"HH:mm:ss", "21:05:09"},
        {"yy/M/d H:m:s", "24/3/15 21:5:9"},
        {"yyyyMMdd", "20240315"},
        {"HH'h'mm", "21h05"},
        {"''HH''", "'21'"},
        {"'at' HH", "at 21"},
        {"HH 'open quote mm", "21 open quote mm"},
        {"", ""},
        {"x-", "x-"},
    };
    for (const Case& c : cases) EXPECT_EQ(DatePattern::format(friday, c.pattern), c.text) << c.pattern;
    // One second before 1970 must land on the previous day; division that truncates toward zero
    // would put it on day 0 with a negative time of day.
    EXPECT_EQ(DatePattern::format(-1, "yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
    // Formatting and then parsing with the same pattern must give back the same second.
    EXPECT_EQ(DatePattern::parse(DatePattern::format(friday, "yyyy-MM-dd HH:mm:ss"), "yyyy-MM-dd HH:mm:ss"), friday);
}

}  // namespace
}  // namespace nuvela
