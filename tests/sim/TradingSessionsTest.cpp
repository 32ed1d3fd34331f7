// Trading sessions over the calendar: night sessions belong to the next trading day,
// Friday nights to Monday, breaks hold no minute, five-minute bars cut each window.
#include "SimTestSupport.h"
#include "sim/TradingCalendar.h"
#include "sim/TradingSessions.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

using simtest::dayOf;
using simtest::wireMs;

// The sessions under test take wire time in whole seconds while wireMs gives milliseconds, so each
// moment in these tests is scaled down here.
int64_t seconds(const std::string& text) { return wireMs(text) / 1000; }

// Each pair is a window's start and end in minutes of the day. The first ends at 150, below its
// start of 1260, which means it runs past midnight: 180 minutes up to 24:00 plus 150 after it make
// 330. The night window stands first because the trading day begins with it.
TradingSessions nightTo0230() {
    return *TradingSessions::fromWindows({{21 * 60, 2 * 60 + 30}, {9 * 60, 10 * 60 + 15}, {10 * 60 + 30, 11 * 60 + 30}, {13 * 60 + 30, 15 * 60}});
}

// The same three day windows without the night, so the trading day begins at 09:00 of its own
// date.
TradingSessions dayOnly() {
    return *TradingSessions::fromWindows({{9 * 60, 10 * 60 + 15}, {10 * 60 + 30, 11 * 60 + 30}, {13 * 60 + 30, 15 * 60}});
}

TEST(TradingCalendarTest, WeekdaysAreTradingDaysAndOrdinalsRoundTrip) {
    EXPECT_EQ(TradingCalendar::weekday(0), 0);  // 1900-01-01 was a Monday
    EXPECT_TRUE(TradingCalendar::isTradingDay(dayOf("2026-12-07")));
    EXPECT_FALSE(TradingCalendar::isTradingDay(dayOf("2026-12-12")));
    EXPECT_EQ(TradingCalendar::nextTradingDay(dayOf("2026-12-11")), dayOf("2026-12-14"));
    EXPECT_EQ(TradingCalendar::previousTradingDay(dayOf("2026-12-07")), dayOf("2026-12-04"));
    for (int64_t day = dayOf("2026-11-30"); day < dayOf("2026-12-21"); ++day) {
        // Weekend days have no ordinal of their own to come back from, so the round trip is
        // checked on trading days alone.
        if (!TradingCalendar::isTradingDay(day)) continue;
        EXPECT_EQ(TradingCalendar::dayOfOrdinal(TradingCalendar::ordinal(day)), day);
        // Ordinals have no gap at a weekend: from Friday 2026-12-11 to Monday 2026-12-14 is three
        // calendar days but one ordinal.
        EXPECT_EQ(TradingCalendar::ordinal(TradingCalendar::nextTradingDay(day)), TradingCalendar::ordinal(day) + 1);
    }
    // Before 1900 the days count down, not towards day 0: 1899-12-31 was a Sunday.
    EXPECT_EQ(TradingCalendar::dayNumber(-1), -1);
    // In C++ -1 % 7 is -1, so a plain remainder would not give the 6 expected for a day before day
    // 0.
    EXPECT_EQ(TradingCalendar::weekday(-1), 6);
}

TEST(TradingSessionsTest, NightSessionOpensTheTradingDayOnTheEveningBefore) {
    const TradingSessions sessions = nightTo0230();
    EXPECT_EQ(sessions.minutesPerDay(), 330 + 75 + 60 + 90);
    // Each window is cut on its own: 330, 75, 60 and 90 minutes give 66, 15, 12 and 18 bars, 111
    // in all.
    EXPECT_EQ(sessions.fiveMinuteBarsPerDay(), 66 + 15 + 12 + 18);
    const int64_t monday = dayOf("2026-12-07");
    EXPECT_EQ(sessions.minuteStart(monday, 0), seconds("2026-12-04 21:00:00"));    // Friday evening
    EXPECT_EQ(sessions.minuteStart(monday, 329), seconds("2026-12-05 02:29:00"));  // past midnight
    // Minute indexes run on without a gap: 329 is the night's last minute, and 330 is already
    // Monday 09:00, with the weekend in between taking no index.
    EXPECT_EQ(sessions.minuteStart(monday, 330), seconds("2026-12-07 09:00:00"));
    EXPECT_EQ(sessions.dayEnd(monday), seconds("2026-12-07 15:00:00"));
}

TEST(TradingSessionsTest, TradingDayOfAMoment) {
    struct Case {
        const char* at;
        bool night;
        const char* day;
    };
    // The trading day changes at the opening second of its first window, 21:00 with a night
    // session and 09:00 without. Until then the earlier day holds, through evenings and weekends
    // too.
    const Case cases[] = {
        {"2026-12-05 10:00:00", true, "2026-12-07"},   // Saturday: the Friday night belongs to Monday
        {"2026-12-07 08:59:59", true, "2026-12-07"},
        {"2026-12-07 20:59:59", true, "2026-12-07"},   // after the close, before the night
        {"2026-12-07 21:00:00", true, "2026-12-08"},
        {"2026-12-04 20:00:00", true, "2026-12-04"},
        {"2026-12-07 08:59:59", false, "2026-12-04"},  // before Monday's open: Friday still shows
        {"2026-12-07 09:00:00", false, "2026-12-07"},
        {"2026-12-13 12:00:00", false, "2026-12-11"},
    };
    for (const auto& c : cases) {
        const TradingSessions sessions = c.night ? nightTo0230() : dayOnly();
        EXPECT_EQ(sessions.tradingDayAt(seconds(c.at)), dayOf(c.day)) << c.at << (c.night ? " night" : " day");
    }
}

TEST(TradingSessionsTest, BreaksHoldNoMinute) {
    const TradingSessions sessions = nightTo0230();
    const int64_t monday = dayOf("2026-12-07");
    struct Case {
        const char* at;
        int begun;
        bool open;
    };
    // A minute counts as begun from its first second, so 21:00:00 gives 1. A window's end is
    // outside it: at 02:30:00 the market is closed and the count stays at 330. In the 10:15 break
    // it stands at 330 + 75 = 405.
    const Case cases[] = {
        {"2026-12-04 20:59:59", 0, false},
        {"2026-12-04 21:00:00", 1, true},
        {"2026-12-05 02:29:59", 330, true},
        {"2026-12-05 02:30:00", 330, false},
        {"2026-12-07 10:20:00", 405, false},  // the 10:15 break
        {"2026-12-07 10:30:00", 406, true},
        {"2026-12-07 15:00:00", 555, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sessions.minutesBegun(monday, seconds(c.at)), c.begun) << c.at;
        EXPECT_EQ(sessions.isOpen(seconds(c.at)), c.open) << c.at;
    }
}

TEST(TradingSessionsTest, FiveMinuteBarsStartAtEachWindow) {
    const TradingSessions sessions = nightTo0230();
    EXPECT_EQ(sessions.fiveMinuteBarOfMinute(0), 0);
    EXPECT_EQ(sessions.fiveMinuteBarOfMinute(4), 0);
    EXPECT_EQ(sessions.fiveMinuteBarOfMinute(5), 1);
    EXPECT_EQ(sessions.fiveMinuteBarOfMinute(330), 66);  // 09:00 opens a bar
    for (int bar = 0; bar < sessions.fiveMinuteBarsPerDay(); ++bar) {
        // The first minute of a bar must map back to that bar, also where a window opens: minute
        // 405, at 10:30, starts bar 81.
        EXPECT_EQ(sessions.fiveMinuteBarOfMinute(sessions.firstMinuteOfFiveMinuteBar(bar)), bar);
    }
    const int64_t monday = dayOf("2026-12-07");
    // At 09:04 the running minute has index 334, in bar 66, so 67 bars have begun. At 09:05 index
    // 335 opens bar 67, the 68th.
    EXPECT_EQ(sessions.fiveMinuteBarsBegun(monday, seconds("2026-12-07 09:04:00")), 67);
    EXPECT_EQ(sessions.fiveMinuteBarsBegun(monday, seconds("2026-12-07 09:05:00")), 68);
}

TEST(TradingSessionsTest, BundleSessionsComeFromTheMarketFile) {
    struct Case {
        int32_t type;
        const char* alias;
        int minutes;
        bool night;
    };
    // The three night rows share a day part of 225 minutes (75 + 60 + 90); nights of 330, 240 and
    // 120 minutes bring them to 555, 465 and 345.
    const Case cases[] = {
        {0, "au2504", 555, true},   // to 02:30
        {0, "cu2503", 465, true},   // to 01:00
        {0, "rb2505", 345, true},   // to 23:00
        {0, "AP505", 225, false},   // day only
        {0, "IF2503", 240, false},
        {0, "T2503", 255, false},   // to 15:15
        {0, "si2505", 225, false},  // one trade time for the whole market
        {1, "600519", 240, false},
    };
    for (const auto& c : cases) {
        const auto& definition = simtest::product(c.type, c.alias);
        EXPECT_EQ(definition.sessions.minutesPerDay(), c.minutes) << c.alias;
        EXPECT_EQ(definition.sessions.hasNightSession(), c.night) << c.alias;
    }
}

}  // namespace
}  // namespace nuvela
