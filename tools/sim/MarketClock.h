#pragma once
// The market's clock: exchange wall-clock time (wire milliseconds, UTC+8) that starts at
// a chosen moment and runs `speed` times as fast as the machine's steady clock (0 stands
// still). A schedule changes the speed at given market times: the clock reaches each
// such time exactly and runs on from it at the new speed (a speed of 0 freezes it
// there). A hold stops the clock at a market time until it is released, whenever that is;
// it then runs on as before, every later change of the schedule coming as much later as
// the hold lasted. Also the conversions between wire time, the machine's clock and the day
// count of the time-sync answers.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class MarketClock {
public:
    using Steady = std::chrono::steady_clock;

    // From market time `atMs` on, the clock runs `speed` times as fast as real time.
    struct SpeedChange {
        int64_t atMs = 0;
        double speed = 1.0;
        bool operator==(const SpeedChange&) const = default;
    };

    // Changes at or before `startMs` set the speed it starts at (the latest of them);
    // negative speeds count as 0. With `holdAtMs`, the clock stands at that market time
    // once it gets there until release() (a hold the clock never reaches does nothing).
    MarketClock(int64_t startMs, double speed, std::vector<SpeedChange> schedule = {},
                Steady::time_point origin = Steady::now(), std::optional<int64_t> holdAtMs = std::nullopt);

    // Ends the hold now (from any thread; later calls do nothing). Released before the
    // clock got to it, the hold never stops it.
    void release() { releaseAtElapsed(Steady::now() - origin_); }
    void releaseAtElapsed(Steady::duration elapsed);

    int64_t nowMs() const { return atElapsed(Steady::now() - origin_); }
    // The market time once `elapsed` of the steady clock has passed since the origin.
    int64_t atElapsed(Steady::duration elapsed) const;
    int64_t startMs() const { return stretches_.front().startMs; }

    // The machine's clock as exchange wall-clock wire milliseconds (UTC+8).
    static int64_t wallNowMs();
    // Days since 1899-12-30 00:00 UTC of a wire time, and back.
    static double dateTimeDays(int64_t wireMs);
    static int64_t wireMsOfDateTimeDays(double days);
    // Unix seconds of a wire time.
    static int64_t unixSeconds(int64_t wireMs);
    // Exchange wall-clock text "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH:mm" as wire time.
    static std::optional<int64_t> wireMsOfText(const std::string& text);

private:
    // A stretch of constant speed: from market time `startMs`, reached `startMicros` of
    // real time after the origin.
    struct Stretch {
        int64_t startMs = 0;
        double startMicros = 0;
        double speed = 0;
    };

    // The market time after `micros` of running time, the hold left out.
    int64_t atRunningMicros(double micros) const;

    std::vector<Stretch> stretches_;  // in time order; the first starts at the origin
    Steady::time_point origin_;
    std::optional<int64_t> holdAtMs_;
    double holdMicros_ = 0;                        // when the clock gets to the hold
    std::atomic<int64_t> releasedMicros_{-1};      // when it was released; -1 while held
};

}  // namespace nuvela
