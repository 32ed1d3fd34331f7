#pragma once
// The trading windows of one trade time (a market's or a sub-market's) laid out over a
// trading day. The windows come from the market-definition file as "HH:MM" pairs; a
// window that starts at 18:00 or later is a night session, held on the evening before
// the trading day it belongs to (a Friday night belongs to Monday), and may run past
// midnight. The minutes of a trading day are numbered from 0 in trading order, night
// first, breaks left out.
#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class Period;

class TradingSessions {
public:
    struct Window {
        int startMinuteOfDay = 0;  // minutes after midnight of its own evening or day
        int lengthMinutes = 0;
        bool night = false;
        int firstMinute = 0;       // index of its first minute in the trading day
        int firstFiveMinuteBar = 0;
    };

    // None when the trade time lists no usable window.
    static std::optional<TradingSessions> fromPeriod(const Period& tradeTime);
    static std::optional<TradingSessions> fromWindows(const std::vector<std::pair<int, int>>& startStopMinutes);

    const std::vector<Window>& windows() const { return windows_; }
    int minutesPerDay() const { return minutesPerDay_; }
    int fiveMinuteBarsPerDay() const { return fiveMinuteBarsPerDay_; }
    bool hasNightSession() const { return !windows_.empty() && windows_.front().night; }

    // Wire seconds at which minute `index` of the trading day begins.
    int64_t minuteStart(int64_t tradingDay, int index) const;
    int64_t dayBegin(int64_t tradingDay) const { return minuteStart(tradingDay, 0); }
    int64_t dayEnd(int64_t tradingDay) const { return minuteStart(tradingDay, minutesPerDay_ - 1) + 60; }
    // The latest trading day that has begun by `wireSeconds`.
    int64_t tradingDayAt(int64_t wireSeconds) const;
    // How many minutes of the trading day have begun by `wireSeconds` (0 to minutesPerDay).
    int minutesBegun(int64_t tradingDay, int64_t wireSeconds) const;
    // True while `wireSeconds` lies inside a window.
    bool isOpen(int64_t wireSeconds) const { return windowStartAt(wireSeconds).has_value(); }
    // Wire seconds at which the window holding `wireSeconds` began; none in a break, after
    // the close and on days without trading. Two moments share a window when this is equal.
    std::optional<int64_t> windowStartAt(int64_t wireSeconds) const;

    // Five-minute bars: each window is cut into runs of five minutes from its start.
    int fiveMinuteBarOfMinute(int index) const;
    int firstMinuteOfFiveMinuteBar(int bar) const;
    int fiveMinuteBarsBegun(int64_t tradingDay, int64_t wireSeconds) const;

private:
    int64_t windowStart(int64_t tradingDay, const Window& window) const;
    const Window& windowOfMinute(int index) const;

    std::vector<Window> windows_;
    int minutesPerDay_ = 0;
    int fiveMinuteBarsPerDay_ = 0;
};

}  // namespace nuvela
