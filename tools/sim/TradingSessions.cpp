/*
 * Turns start and stop times into ordered windows and answers questions about them by minute
 * index, five-minute bar or wire seconds. fromWindows sorts the windows and gives each the running
 * totals of minutes and bars before it. The lookups then find a window by those totals and turn an
 * index into a time through windowStart, which alone decides the calendar date of a night window.
 * Nothing changes after construction, so the lookups need no order of calls.
 */
#include "sim/TradingSessions.h"

#include "sim/TradingCalendar.h"
#include "foundation/catalogue/Period.h"

#include <algorithm>
#include <string>

namespace nuvela {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kNightFrom = 18 * 60;

std::optional<int> minuteOfDay(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
    int hour = 0;
    int minute = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        hour = hour * 10 + (text[i] - '0');
    }
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        minute = minute * 10 + (text[i] - '0');
    }
    if (hour > 23 || minute > 59) return std::nullopt;
    return hour * 60 + minute;
}

// Rounds up, so a window of 7 minutes has 2 bars, the last one short; bars never span a break.
int fiveMinuteBars(int lengthMinutes) { return (lengthMinutes + 4) / 5; }

}  // namespace

std::optional<TradingSessions> TradingSessions::fromPeriod(const Period& tradeTime) {
    std::vector<std::pair<int, int>> pairs;
    for (const auto& window : tradeTime.array()) {
        const auto start = minuteOfDay(window->start());
        const auto stop = minuteOfDay(window->stop());
        // A window with an unreadable start or stop is skipped and the others still count.
        if (start && stop) pairs.emplace_back(*start, *stop);
    }
    return fromWindows(pairs);
}

std::optional<TradingSessions> TradingSessions::fromWindows(const std::vector<std::pair<int, int>>& startStopMinutes) {
    TradingSessions sessions;
    for (const auto& [start, stop] : startStopMinutes) {
        int length = stop - start;
        // A stop at or before the start lies on the next day: 21:00 to 02:30 is 150 - 1260 + 1440
        // = 330 minutes. Equal times give a full day.
        if (length <= 0) length += kMinutesPerDay;
        sessions.windows_.push_back({start, length, start >= kNightFrom, 0, 0});
    }
    // Trading order: the night session opens the trading day.
    std::stable_sort(sessions.windows_.begin(), sessions.windows_.end(), [](const Window& a, const Window& b) {
        if (a.night != b.night) return a.night;
        return a.startMinuteOfDay < b.startMinuteOfDay;
    });
    // The sums rely on the sorted order: after a night window of 330 minutes, the next one starts
    // at minute 330 and bar 66.
    for (auto& window : sessions.windows_) {
        window.firstMinute = sessions.minutesPerDay_;
        window.firstFiveMinuteBar = sessions.fiveMinuteBarsPerDay_;
        sessions.minutesPerDay_ += window.lengthMinutes;
        sessions.fiveMinuteBarsPerDay_ += fiveMinuteBars(window.lengthMinutes);
    }
    if (sessions.minutesPerDay_ == 0) return std::nullopt;
    return sessions;
}

int64_t TradingSessions::windowStart(int64_t tradingDay, const Window& window) const {
    // Stepping back a trading day, not a calendar day, puts Monday's night window on Friday
    // evening.
    const int64_t date = window.night ? TradingCalendar::previousTradingDay(tradingDay) : tradingDay;
    return date * TradingCalendar::kSecondsPerDay + int64_t{window.startMinuteOfDay} * 60;
}

const TradingSessions::Window& TradingSessions::windowOfMinute(int index) const {
    // Searches from the last window, so the first match is the one holding the index. The front
    // window takes whatever is left, so there must be at least one window.
    for (std::size_t i = windows_.size(); i-- > 1;) {
        if (index >= windows_[i].firstMinute) return windows_[i];
    }
    return windows_.front();
}

int64_t TradingSessions::minuteStart(int64_t tradingDay, int index) const {
    const Window& window = windowOfMinute(index);
    return windowStart(tradingDay, window) + int64_t{index - window.firstMinute} * 60;
}

int64_t TradingSessions::tradingDayAt(int64_t wireSeconds) const {
    // Starts one trading day ahead because an evening may already belong to the next day, then
    // walks back to a day that has begun. Without a night session, a Saturday steps back from
    // Monday to Friday.
    int64_t day = TradingCalendar::nextTradingDay(TradingCalendar::dayNumber(wireSeconds));
    while (dayBegin(day) > wireSeconds) day = TradingCalendar::previousTradingDay(day);
    return day;
}

int TradingSessions::minutesBegun(int64_t tradingDay, int64_t wireSeconds) const {
    for (const auto& window : windows_) {
        const int64_t start = windowStart(tradingDay, window);
        // Before this window opens, in a break or ahead of the day, just the minutes of the
        // earlier windows have begun.
        if (wireSeconds < start) return window.firstMinute;
        const int64_t elapsed = (wireSeconds - start) / 60;
        // The minute in progress counts as begun, so the opening second of a window already adds
        // 1.
        if (elapsed < window.lengthMinutes) return window.firstMinute + static_cast<int>(elapsed) + 1;
    }
    return minutesPerDay_;
}

std::optional<int64_t> TradingSessions::windowStartAt(int64_t wireSeconds) const {
    if (windows_.empty()) return std::nullopt;  // a product without a session never opens
    const int64_t day = tradingDayAt(wireSeconds);
    for (const auto& window : windows_) {
        const int64_t start = windowStart(day, window);
        if (wireSeconds >= start && wireSeconds < start + int64_t{window.lengthMinutes} * 60) return start;
    }
    return std::nullopt;
}

int TradingSessions::fiveMinuteBarOfMinute(int index) const {
    const Window& window = windowOfMinute(index);
    return window.firstFiveMinuteBar + (index - window.firstMinute) / 5;
}

int TradingSessions::firstMinuteOfFiveMinuteBar(int bar) const {
    for (std::size_t i = windows_.size(); i-- > 0;) {
        // The first window always matches, so the 0 after the loop is reached just when there are
        // no windows.
        if (bar >= windows_[i].firstFiveMinuteBar || i == 0)
            return windows_[i].firstMinute + (bar - windows_[i].firstFiveMinuteBar) * 5;
    }
    return 0;
}

int TradingSessions::fiveMinuteBarsBegun(int64_t tradingDay, int64_t wireSeconds) const {
    const int minutes = minutesBegun(tradingDay, wireSeconds);
    // Turns the count into the index of the last begun minute, then back into a count: 6 minutes
    // begun means minute 5, bar 1, so 2 bars.
    return minutes == 0 ? 0 : fiveMinuteBarOfMinute(minutes - 1) + 1;
}

}  // namespace nuvela
