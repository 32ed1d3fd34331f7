#pragma once
// The market's clock: exchange wall-clock time (wire milliseconds, UTC+8) that starts at
// a chosen moment and runs `speed` times as fast as the machine's steady clock (0 stands
// still). Also the conversions between wire time, the machine's clock and the day count
// of the time-sync answers.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace nuvela {

class MarketClock {
public:
    using Steady = std::chrono::steady_clock;

    MarketClock(int64_t startMs, double speed, Steady::time_point origin = Steady::now());

    int64_t nowMs() const;
    int64_t startMs() const { return startMs_; }
    double speed() const { return speed_; }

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
    int64_t startMs_;
    double speed_;
    Steady::time_point origin_;
};

}  // namespace nuvela
