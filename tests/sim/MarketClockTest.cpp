// The market clock as a function of the steady clock: a constant speed, a clock standing
// still, and a schedule of speeds that the clock follows exactly: it reaches each change's
// market time and never runs past it, freezes there at a speed of 0, and can rush across
// a closed night and slow down again before the next session. A hold stops it until it is
// released, however long that takes, and the schedule comes as much later.
#include "SimTestSupport.h"
#include "sim/MarketClock.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using simtest::wireMs;
using Change = MarketClock::SpeedChange;

struct Reading {
    std::chrono::microseconds elapsed;
    const char* market;  // "yyyy-MM-dd HH:mm:ss"
    int64_t extraMs = 0;
};

void expectReadings(const MarketClock& clock, const std::vector<Reading>& readings) {
    for (const Reading& reading : readings) {
        EXPECT_EQ(clock.atElapsed(reading.elapsed), wireMs(reading.market) + reading.extraMs)
            << "after " << reading.elapsed.count() << " us";
    }
}

// Read every millisecond up to `until`, the clock never goes back.
void expectNeverGoesBack(const MarketClock& clock, std::chrono::milliseconds until) {
    int64_t previous = 0;
    for (auto elapsed = std::chrono::milliseconds(0); elapsed < until; elapsed += std::chrono::milliseconds(1)) {
        const int64_t now = clock.atElapsed(elapsed);
        ASSERT_GE(now, previous) << elapsed.count() << " ms";
        previous = now;
    }
}

TEST(MarketClockTest, AConstantSpeedAndAClockStandingStill) {
    const int64_t start = wireMs("2026-12-07 10:00:00");
    const MarketClock real(start, 1.0);
    expectReadings(real, {{0us, "2026-12-07 10:00:00"}, {999us, "2026-12-07 10:00:00"},
                          {1500ms, "2026-12-07 10:00:01", 500}, {1h, "2026-12-07 11:00:00"}});
    const MarketClock fast(start, 600.0);
    expectReadings(fast, {{250ms, "2026-12-07 10:02:30"}, {6s, "2026-12-07 11:00:00"}});
    const MarketClock still(start, 0.0);
    expectReadings(still, {{0us, "2026-12-07 10:00:00"}, {24h, "2026-12-07 10:00:00"}});
    const MarketClock backwards(start, -5.0);  // counts as standing still
    expectReadings(backwards, {{1h, "2026-12-07 10:00:00"}});
    EXPECT_EQ(real.startMs(), start);
}

TEST(MarketClockTest, AFreezeStandsExactlyAtItsTimeAndNothingLaterApplies) {
    // 600 times real time from 09:30 reaches 09:33 after 0.3 s; a speed of 7 reaches it
    // after a time that rounds, which must not carry the clock past it.
    const std::vector<Change> schedule = {{wireMs("2026-12-07 09:33:00"), 0}, {wireMs("2026-12-07 09:40:00"), 60}};
    const MarketClock clock(wireMs("2026-12-07 09:30:00"), 600, schedule);
    expectReadings(clock, {{0us, "2026-12-07 09:30:00"},
                           {299'999us, "2026-12-07 09:32:59", 999},
                           {300ms, "2026-12-07 09:33:00"},
                           {301ms, "2026-12-07 09:33:00"},
                           {10s, "2026-12-07 09:33:00"},
                           {48h, "2026-12-07 09:33:00"}});  // the clock never gets to 09:40
    const MarketClock odd(wireMs("2026-12-07 09:32:59"), 7, {{wireMs("2026-12-07 09:33:00"), 0}});
    for (int64_t micros = 140'000; micros < 150'000; ++micros) {
        ASSERT_LE(odd.atElapsed(std::chrono::microseconds(micros)), wireMs("2026-12-07 09:33:00")) << micros;
    }
    EXPECT_EQ(odd.atElapsed(143'000us), wireMs("2026-12-07 09:33:00"));  // 1000 ms / 7 = 142.86 ms
    EXPECT_EQ(odd.atElapsed(1h), wireMs("2026-12-07 09:33:00"));
}

TEST(MarketClockTest, ASpeedScheduleRushesAcrossAClosedNight) {
    // Friday's afternoon at 60 times real time, the closed evening at 20,000 times, the
    // night session again at 60 times: 2 s to 15:00, 1.077 s for the 5 h 59 min to 20:59.
    const std::vector<Change> schedule = {{wireMs("2026-12-11 20:59:00"), 60}, {wireMs("2026-12-11 15:00:00"), 20000}};
    const MarketClock clock(wireMs("2026-12-11 14:58:00"), 60, schedule);
    expectReadings(clock, {{1s, "2026-12-11 14:59:00"},
                           {2s, "2026-12-11 15:00:00"},
                           {2500ms, "2026-12-11 17:46:40"},
                           {3077ms, "2026-12-11 20:59:00"},
                           {4077ms, "2026-12-11 21:00:00"},
                           {64077ms, "2026-12-11 22:00:00"}});
    expectNeverGoesBack(clock, 5s);
}

TEST(MarketClockTest, ChangesBeforeTheStartSetTheStartingSpeed) {
    const int64_t start = wireMs("2026-12-07 10:00:00");
    const MarketClock clock(start, 1, {{wireMs("2026-12-07 09:00:00"), 600}, {start, 0}, {wireMs("2026-12-07 08:00:00"), 5}});
    expectReadings(clock, {{1h, "2026-12-07 10:00:00"}});  // the change at the start itself, to 0
    const MarketClock later(start, 1, {{wireMs("2026-12-07 08:00:00"), 5}, {wireMs("2026-12-07 09:00:00"), 600}});
    expectReadings(later, {{1s, "2026-12-07 10:10:00"}});
}

TEST(MarketClockTest, AHoldStandsUntilReleasedAndTheScheduleComesAsMuchLater) {
    // 60 times real time from 20:58 gets to the 20:59:30 hold after 1.5 s; released at 10 s,
    // it runs on from there, and the freeze at 21:04 comes 8.5 s later than it would have.
    const auto origin = MarketClock::Steady::now();
    const std::vector<Change> freeze = {{wireMs("2026-12-11 21:04:00"), 0}};
    const int64_t hold = wireMs("2026-12-11 20:59:30");
    MarketClock clock(wireMs("2026-12-11 20:58:00"), 60, freeze, origin, hold);
    expectReadings(clock, {{1s, "2026-12-11 20:59:00"}, {1500ms, "2026-12-11 20:59:30"}, {24h, "2026-12-11 20:59:30"}});
    clock.releaseAtElapsed(10s);
    clock.releaseAtElapsed(20s);  // released once
    expectReadings(clock, {{1s, "2026-12-11 20:59:00"},
                           {9s, "2026-12-11 20:59:30"},
                           {10s, "2026-12-11 20:59:30"},
                           {11s, "2026-12-11 21:00:30"},
                           {14500ms, "2026-12-11 21:04:00"},
                           {1h, "2026-12-11 21:04:00"}});
    expectNeverGoesBack(clock, 16s);

    MarketClock early(wireMs("2026-12-11 20:58:00"), 60, freeze, origin, hold);
    early.releaseAtElapsed(1s);  // before the clock got there: no hold at all
    expectReadings(early, {{1500ms, "2026-12-11 20:59:30"}, {2500ms, "2026-12-11 21:00:30"}});

    MarketClock frozen(wireMs("2026-12-11 20:58:00"), 60, {{wireMs("2026-12-11 20:59:00"), 0}}, origin, hold);
    expectReadings(frozen, {{1h, "2026-12-11 20:59:00"}});  // never gets to the hold
    frozen.releaseAtElapsed(2s);
    expectReadings(frozen, {{1h, "2026-12-11 20:59:00"}});

    // A speed whose steps round never carries a held clock past its hold.
    const MarketClock odd(wireMs("2026-12-07 09:32:59"), 7, {}, origin, wireMs("2026-12-07 09:33:00"));
    for (int64_t micros = 140'000; micros < 150'000; ++micros) {
        ASSERT_LE(odd.atElapsed(std::chrono::microseconds(micros)), wireMs("2026-12-07 09:33:00")) << micros;
    }
    EXPECT_EQ(odd.atElapsed(1h), wireMs("2026-12-07 09:33:00"));
}

}  // namespace
}  // namespace nuvela
