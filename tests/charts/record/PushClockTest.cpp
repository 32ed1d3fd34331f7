// The push clock: a push's date comes from the snapshot and the earlier pushes, rolling
// past midnight; wire-clock arithmetic, so the texts are the same under any TZ.
#include "charts/record/PushClock.h"

#include "WireTimes.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuvela {
namespace {

using testing_wire::text;
using testing_wire::wire;

// Runs the clock through snapshots and bare times of day and compares the dated results as text. A
// snapshot sets a reference, each stamp picks its date against that reference, and a push later
// than the reference moves it on, so the order of calls decides the dates. The last test checks
// the day, weekday and time-of-day arithmetic on seconds counted from 1900-01-01.
struct Hms {
    int32_t h, m, s;
};

struct ClockCase {
    const char* name;
    int64_t snapshot;
    std::vector<Hms> pushes;            // stamped in order
    std::vector<const char*> stamped;   // their wire-clock texts
};

TEST(PushClock, StampsPushesAgainstSnapshotAndLastPush) {
    // The limit is one hour behind the reference: against 10:30:00, 09:30:00 is 3600 seconds
    // behind and keeps the date, while 09:29:59 is 3601 behind and moves to the next day. In the
    // four-push case 00:05:00 is only five minutes behind 00:10:00, so it stays on January 1st.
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
        // The loop below indexes both lists with one counter, so a case with unequal lists has to
        // stop here.
        ASSERT_EQ(c.pushes.size(), c.stamped.size()) << c.name;
        for (std::size_t i = 0; i < c.pushes.size(); ++i) {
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
    // The reference drops from 14:00 to 13:59: the 08:00 snapshot has replaced the 14:00 one,
    // which leaves the push as the later of the two. The next stamp, 12:59, is then exactly an
    // hour behind and keeps the date.
    EXPECT_EQ(clock.reference(), wire(2026, 12, 10, 13, 59, 0));
    EXPECT_EQ(text(*clock.stamp(12, 59, 0)), "2026-12-10 12:59:00");
}

TEST(PushClock, AnEarlierPushDoesNotMoveTheReferenceBack) {
    PushClock clock;
    clock.noteSnapshot(wire(2026, 12, 10, 10, 0, 0));
    ASSERT_TRUE(clock.stamp(10, 40, 0));
    ASSERT_EQ(text(*clock.stamp(10, 20, 0)), "2026-12-10 10:20:00");
    EXPECT_EQ(clock.reference(), wire(2026, 12, 10, 10, 40, 0));
}

TEST(PushClock, ADamagedTimeOfDayStampsNothing) {
    PushClock clock;
    clock.noteSnapshot(wire(2026, 12, 10, 10, 0, 0));
    // 24, 60 and 60 are the first values past each range, and 255 is the most a one-byte hour can
    // carry.
    for (const Hms bad : {Hms{24, 0, 0}, Hms{255, 0, 0}, Hms{10, 60, 0}, Hms{10, 0, 60}, Hms{-1, 0, 0}}) {
        EXPECT_EQ(clock.stamp(bad.h, bad.m, bad.s), std::nullopt) << bad.h << ":" << bad.m << ":" << bad.s;
    }
    // A rejected time must not move the reference, or later pushes would be dated from it.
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

    EXPECT_FALSE(clock.noteSnapshots({TCurrentHQ(other)}, 7));
    EXPECT_FALSE(clock.hasSnapshot());
    // The other product's record comes first, so the match on code 7 has to look beyond the first
    // element.
    EXPECT_TRUE(clock.noteSnapshots({TCurrentHQ(other), TCurrentHQ(mine)}, 7));
    EXPECT_TRUE(clock.hasSnapshot());
    EXPECT_EQ(text(*clock.stamp(0, 0, 10)), "2026-12-11 00:00:10");
}

TEST(PushClock, ResetForgetsSnapshotAndPushes) {
    PushClock clock;
    clock.noteSnapshot(wire(2026, 12, 10, 10, 0, 0));
    // This push moves the reference to 11:00, so the reset has to drop the push as well as the
    // snapshot to get back to 0.
    ASSERT_TRUE(clock.stamp(11, 0, 0));
    clock.reset();
    EXPECT_FALSE(clock.hasSnapshot());
    EXPECT_EQ(clock.reference(), 0);
    // Without any reference a push lands on the first wire day.
    EXPECT_EQ(text(*clock.stamp(9, 15, 0)), "1900-01-01 09:15:00");
}

TEST(WireClock, DaysAndWeekdaysOnTheWireClock) {
    EXPECT_EQ(WireClock::weekdayOf(0), 0);  // 1900-01-01, a Monday
    EXPECT_EQ(WireClock::weekdayOf(wire(2026, 12, 11, 23, 59, 59)), 4);  // Friday
    EXPECT_EQ(WireClock::weekdayOf(wire(2026, 12, 13)), 6);              // Sunday
    // 25567 days of 86400 seconds give the 2208988800 below, which is beyond a signed 32-bit
    // integer.
    EXPECT_EQ(WireClock::dayOf(wire(1970, 1, 1)), 25567);
    EXPECT_EQ(wire(1970, 1, 1), 2208988800LL);
    EXPECT_EQ(WireClock::dateOfDay(WireClock::dayOf(wire(2028, 2, 29, 12))), (WireClock::Date{2028, 2, 29}));
    // 2100 is not a leap year, so March 1st directly follows February 28th.
    EXPECT_EQ(WireClock::dateOfDay(WireClock::dayOf(wire(2100, 3, 1))), (WireClock::Date{2100, 3, 1}));
    EXPECT_EQ(WireClock::minuteOfDay(wire(2026, 12, 11, 21, 7, 59)), 21 * 60 + 7);
    // Times before 1900 round down: -1 is the last second of day -1, where plain integer division
    // would give day 0 and second -1.
    EXPECT_EQ(WireClock::dayOf(-1), -1);
    EXPECT_EQ(WireClock::secondOfDay(-1), 86399);
}

}  // namespace
}  // namespace nuvela
