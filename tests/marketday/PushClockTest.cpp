// The push clock: a push's date comes from the snapshot and the earlier pushes, rolling
// past midnight; wire-clock arithmetic, so the texts are the same under any TZ.
#include "marketday/PushClock.h"

#include "support/WireTimes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace nuvela {
namespace {

using testing_wire::text;
using testing_wire::wire;

// Checks how a clock puts a date on pushes that carry only an hour, minute and second. A test
// notes a snapshot, stamps pushes and compares the results with known wire times. The clock keeps
// a reference that both snapshots and pushes can move, so the order of calls within a test decides
// the dates. Clocks built without sessions roll by a one-hour rule; those given a SessionLayout
// look for a date that trades at the push's time and follow the trading day.
struct Hms {
    int32_t h, m, s;
};

// The two vectors run in parallel, and one clock takes the whole list, so an expected text may
// depend on the pushes before it.
struct ClockCase {
    const char* name;
    int64_t snapshot;
    std::vector<Hms> pushes;            // stamped in order
    std::vector<const char*> stamped;   // their wire-clock texts
};

// The limit is one hour, inclusive: against 10:30:00 a push at 09:30:00 is 3600 seconds behind and
// keeps the date, while 09:29:59 is 3601 behind and goes to the next day. In the midnight case
// 00:05:00 is only five minutes behind 00:10:00, so it stays on January 1.
TEST(PushClock, StampsPushesAgainstSnapshotAndLastPush) {
    const ClockCase cases[] = {
        {"a push just after midnight belongs to the next day", wire(2026, 12, 10, 23, 59, 50), {{0, 0, 5}},
         {"2026-12-11 00:00:05"}},
        {"a push of the same second keeps the date", wire(2026, 12, 10, 10, 30, 0), {{10, 30, 0}},
         {"2026-12-10 10:30:00"}},
        {"a push an hour behind keeps the date", wire(2026, 12, 10, 10, 30, 0), {{9, 30, 0}},
         {"2026-12-10 09:30:00"}},
        {"a push more than an hour behind is the next day's", wire(2026, 12, 10, 10, 30, 0), {{9, 29, 59}},
         {"2026-12-11 09:29:59"}},
        {"the last push moves the reference over midnight", wire(2026, 12, 31, 23, 50, 0),
         {{23, 59, 59}, {0, 0, 1}, {0, 10, 0}, {0, 5, 0}},
         {"2026-12-31 23:59:59", "2027-01-01 00:00:01", "2027-01-01 00:10:00", "2027-01-01 00:05:00"}},
        {"a night session runs through the month end", wire(2027, 2, 28, 21, 0, 0), {{22, 0, 0}, {1, 30, 0}, {2, 29, 59}},
         {"2027-02-28 22:00:00", "2027-03-01 01:30:00", "2027-03-01 02:29:59"}},
        {"a leap day follows the 28th", wire(2028, 2, 28, 23, 30, 0), {{0, 30, 0}}, {"2028-02-29 00:30:00"}},
    };
    for (const ClockCase& c : cases) {
        PushClock clock;
        clock.noteSnapshot(c.snapshot);
        ASSERT_EQ(c.pushes.size(), c.stamped.size()) << c.name;
        for (std::size_t i = 0; i < c.pushes.size(); ++i) {
            // Stamped once and kept, as a call can move the reference for the next push.
            const std::optional<int64_t> t = clock.stamp(c.pushes[i].h, c.pushes[i].m, c.pushes[i].s);
            ASSERT_TRUE(t.has_value()) << c.name;
            EXPECT_EQ(text(*t), c.stamped[i]) << c.name << ", push " << i;
        }
    }
}

TEST(PushClock, ALaterSnapshotBecomesTheReference) {
    PushClock clock;
    clock.noteSnapshot(wire(2026, 12, 10, 9, 0, 0));
    ASSERT_EQ(text(*clock.stamp(10, 0, 0)), "2026-12-10 10:00:00");
    clock.noteSnapshot(wire(2026, 12, 10, 14, 0, 0));
    EXPECT_EQ(clock.reference(), wire(2026, 12, 10, 14, 0, 0));
    EXPECT_EQ(text(*clock.stamp(13, 59, 0)), "2026-12-10 13:59:00");
    // An older snapshot does not pull the reference back behind the last push.
    clock.noteSnapshot(wire(2026, 12, 10, 8, 0, 0));
    // The reference is the later of the snapshot noted last and the latest push: of 08:00 and
    // 13:59, that is 13:59. It is no longer 14:00, because the 08:00 call replaced that snapshot.
    EXPECT_EQ(clock.reference(), wire(2026, 12, 10, 13, 59, 0));
    // Exactly 3600 seconds behind 13:59, so the date is kept. Against 14:00 the gap would be 3660
    // and the push would go to December 11.
    EXPECT_EQ(text(*clock.stamp(12, 59, 0)), "2026-12-10 12:59:00");
}

TEST(PushClock, AnEarlierPushDoesNotMoveTheReferenceBack) {
    PushClock clock;
    clock.noteSnapshot(wire(2026, 12, 10, 10, 0, 0));
    ASSERT_TRUE(clock.stamp(10, 40, 0));
    ASSERT_EQ(text(*clock.stamp(10, 20, 0)), "2026-12-10 10:20:00");
    // Had the reference followed the push back to 10:20, a push at 09:30 would be 50 minutes
    // behind and keep the date, instead of being 70 minutes behind 10:40 and on the next day.
    EXPECT_EQ(clock.reference(), wire(2026, 12, 10, 10, 40, 0));
}

TEST(PushClock, ADamagedTimeOfDayStampsNothing) {
    PushClock clock;
    clock.noteSnapshot(wire(2026, 12, 10, 10, 0, 0));
    // Hour 24, minute 60 and second 60 are each the first value past the range, so 24:00:00 is
    // refused and not read as the next midnight.
    for (const Hms bad : {Hms{24, 0, 0}, Hms{255, 0, 0}, Hms{10, 60, 0}, Hms{10, 0, 60}, Hms{-1, 0, 0}}) {
        EXPECT_EQ(clock.stamp(bad.h, bad.m, bad.s), std::nullopt) << bad.h << ":" << bad.m << ":" << bad.s;
    }
    // A refused push must leave the reference alone, or one bad time could shift the dates of the
    // good pushes after it.
    EXPECT_EQ(clock.reference(), wire(2026, 12, 10, 10, 0, 0));
}

TEST(PushClock, WholeQuoteRecordsOfTheProductCountAsASnapshot) {
    PushClock clock;
    _tCurrentHQ other;
    other.CodeIndex = 8;
    other.UpdateTime = wire(2026, 12, 10, 14, 0, 0);
    _tCurrentHQ mine;
    mine.CodeIndex = 7;
    mine.UpdateTime = wire(2026, 12, 10, 23, 59, 30);

    // The second argument picks records by CodeIndex. A list with only product 8 gives no snapshot
    // for product 7, and the false result says so.
    EXPECT_FALSE(clock.noteSnapshots({TCurrentHQ(other)}, 7));
    EXPECT_FALSE(clock.hasSnapshot());
    EXPECT_TRUE(clock.noteSnapshots({TCurrentHQ(other), TCurrentHQ(mine)}, 7));
    EXPECT_TRUE(clock.hasSnapshot());
    EXPECT_EQ(text(*clock.stamp(0, 0, 10)), "2026-12-11 00:00:10");
}

TEST(PushClock, ResetForgetsSnapshotAndPushes) {
    PushClock clock;
    clock.noteSnapshot(wire(2026, 12, 10, 10, 0, 0));
    ASSERT_TRUE(clock.stamp(11, 0, 0));
    clock.reset();
    EXPECT_FALSE(clock.hasSnapshot());
    EXPECT_EQ(clock.reference(), 0);
    // Without any reference a push lands on the first wire day.
    EXPECT_EQ(text(*clock.stamp(9, 15, 0)), "1900-01-01 09:15:00");
}

// 2026-12-11 is a Friday, 12-12 a Saturday, 12-14 a Monday.
const std::vector<std::pair<std::string, std::string>> kNightToHalfPastTwo{
    {"21:00", "02:30"}, {"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};
const std::vector<std::pair<std::string, std::string>> kNightToEleven{
    {"21:00", "23:00"}, {"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};
const std::vector<std::pair<std::string, std::string>> kDayOnly{{"09:30", "11:30"}, {"13:00", "15:00"}};

// Friday's night runs to 02:30 on Saturday, so 00:30 trades on December 12, but 09:00 does not
// trade on a weekend and moves on to Monday the 14th. With weekendTrade set, 09:30 after Friday's
// close already lands on Saturday.
TEST(PushClock, APushLandsOnTheNextDateThatTradesAtItsTime) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> windows;
        bool weekendTrade;
        int64_t reference;
        Hms push;
        const char* stamped;
    };
    const Case cases[] = {
        {"the small hours after a Friday night are Saturday's", kNightToHalfPastTwo, false,
         wire(2026, 12, 11, 23, 0, 0), {0, 30, 0}, "2026-12-12 00:30:00"},
        {"the morning after a Friday night is Monday's", kNightToHalfPastTwo, false, wire(2026, 12, 11, 23, 0, 0),
         {9, 0, 0}, "2026-12-14 09:00:00"},
        {"the morning after the night's last push on Saturday is Monday's", kNightToHalfPastTwo, false,
         wire(2026, 12, 12, 2, 29, 59), {9, 0, 5}, "2026-12-14 09:00:05"},
        {"a night that ends before midnight: Monday's morning", kNightToEleven, false, wire(2026, 12, 11, 23, 0, 0),
         {9, 0, 0}, "2026-12-14 09:00:00"},
        {"a day product after Friday's close opens on Monday", kDayOnly, false, wire(2026, 12, 11, 15, 0, 0),
         {9, 30, 0}, "2026-12-14 09:30:00"},
        {"a day product on a weekday opens the next day", kDayOnly, false, wire(2026, 12, 10, 15, 0, 0),
         {9, 30, 0}, "2026-12-11 09:30:00"},
        {"Friday's night opens on Friday", kNightToHalfPastTwo, false, wire(2026, 12, 11, 15, 0, 0), {21, 0, 1},
         "2026-12-11 21:00:01"},
        {"a market that trades on weekends keeps Saturday", kDayOnly, true, wire(2026, 12, 11, 15, 0, 0),
         {9, 30, 0}, "2026-12-12 09:30:00"},
    };
    for (const Case& c : cases) {
        // The sessions go in before the snapshot, since setting them later would clear it.
        PushClock clock{SessionLayout(c.windows, c.weekendTrade)};
        clock.noteSnapshot(c.reference);
        const std::optional<int64_t> t = clock.stamp(c.push.h, c.push.m, c.push.s);
        ASSERT_TRUE(t.has_value()) << c.name;
        EXPECT_EQ(text(*t), c.stamped) << c.name;
    }
}

TEST(PushClock, FollowsTheTradingDayAndTellsOnceWhenALaterOneBegins) {
    PushClock clock{SessionLayout(kNightToHalfPastTwo)};
    EXPECT_EQ(clock.tradingDay(), std::nullopt);
    EXPECT_FALSE(clock.noteSnapshot(wire(2026, 12, 10, 14, 50, 0)));  // the first fixes the day
    const int64_t thursday = WireClock::dayOf(wire(2026, 12, 10));
    EXPECT_EQ(clock.tradingDay(), thursday);
    struct Step {
        Hms push;
        bool newDay;
        int64_t day;
    };
    // The steps share one clock and must stay in order. Days are calendar days from Thursday:
    // Friday is +1, Monday +4, Tuesday +5. A night session counts for the next trading day, so
    // Friday at 21:00 jumps from +1 to +4.
    const Step steps[] = {
        {{15, 0, 0}, false, thursday},          // the day session's close
        {{20, 59, 59}, false, thursday},        // before the night opens
        {{21, 0, 1}, true, thursday + 1},       // the night opens Friday's trading day
        {{21, 0, 2}, false, thursday + 1},
        {{2, 30, 0}, false, thursday + 1},      // past midnight, still Friday's
        {{9, 0, 0}, false, thursday + 1},       // Friday morning
        {{21, 0, 0}, true, thursday + 4},       // Friday night opens Monday's
        {{1, 0, 0}, false, thursday + 4},       // Saturday's small hours
        {{9, 0, 0}, false, thursday + 4},       // Monday morning: the same day
        {{21, 0, 0}, true, thursday + 5},       // Monday night: Tuesday's
    };
    for (const Step& step : steps) {
        // Gives the time and the flag from one call. The flag is true only for the push that
        // enters the later day: 21:00:01 sets it, 21:00:02 does not.
        const std::optional<PushClock::Stamp> stamp = clock.stampPush(step.push.h, step.push.m, step.push.s);
        ASSERT_TRUE(stamp.has_value());
        EXPECT_EQ(stamp->newTradingDay, step.newDay) << text(stamp->time);
        EXPECT_EQ(clock.tradingDay(), step.day) << text(stamp->time);
    }
    // A snapshot of a later day tells so too; one of an earlier day changes nothing.
    EXPECT_TRUE(clock.noteSnapshot(wire(2026, 12, 15, 21, 0, 0)));
    // Monday at 10:00 belongs to thursday + 4, earlier than the day already reached, so no new day
    // is reported.
    EXPECT_FALSE(clock.noteSnapshot(wire(2026, 12, 14, 10, 0, 0)));
    EXPECT_EQ(clock.tradingDay(), thursday + 6);
    // Another product starts afresh.
    clock.setSessions(SessionLayout(kDayOnly));
    EXPECT_EQ(clock.tradingDay(), std::nullopt);
    EXPECT_FALSE(clock.hasSnapshot());
}

TEST(WireClock, DaysAndWeekdaysOnTheWireClock) {
    EXPECT_EQ(WireClock::weekdayOf(0), 0);  // 1900-01-01, a Monday
    EXPECT_EQ(WireClock::weekdayOf(wire(2026, 12, 11, 23, 59, 59)), 4);  // Friday
    EXPECT_EQ(WireClock::weekdayOf(wire(2026, 12, 13)), 6);              // Sunday
    // 70 years of 365 days plus 17 leap days, as 1900 was not a leap year: 25550 + 17 = 25567.
    // Times 86400 this is the 2208988800 seconds checked next.
    EXPECT_EQ(WireClock::dayOf(wire(1970, 1, 1)), 25567);
    EXPECT_EQ(wire(1970, 1, 1), 2208988800LL);
    EXPECT_EQ(WireClock::dateOfDay(WireClock::dayOf(wire(2028, 2, 29, 12))), (WireClock::Date{2028, 2, 29}));
    EXPECT_EQ(WireClock::dateOfDay(WireClock::dayOf(wire(2100, 3, 1))), (WireClock::Date{2100, 3, 1}));
    EXPECT_EQ(WireClock::minuteOfDay(wire(2026, 12, 11, 21, 7, 59)), 21 * 60 + 7);
    // Days round down, not toward zero as plain integer division would: -1 is the last second of
    // day -1, since -86400 + 86399 = -1.
    EXPECT_EQ(WireClock::dayOf(-1), -1);
    EXPECT_EQ(WireClock::secondOfDay(-1), 86399);
}

}  // namespace
}  // namespace nuvela
