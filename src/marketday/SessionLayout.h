#pragma once
// The trading-session layout of a product, shared by the intraday chart, the tick chart
// and the K-line composer. It turns the product's "HH:MM" windows into minute slots:
//  - offsets count in minutes from the first window's start, modulo 1440, so sessions
//    that cross midnight (21:00-02:30) keep growing instead of wrapping;
//  - a window whose stop is at or before its start ends on the next day (stop + 1440);
//  - slot i of the chart is the i-th traded minute; breaks between windows have no slot.
// It also says to which trading day a wire time belongs. Every loop is bounded by the
// 1500 slots of a chart day. No Qt, no machine time zone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nuvela {

class Period;

// Strict reading of a session bound: "H:MM" or "HH:MM", hour 0..24, minute 0..59
// ("24:00" reads as 1440). Anything else is none.
std::optional<int32_t> parseSessionTime(std::string_view text);

struct SessionWindow {
    int32_t startMinute = 0;  // minute of the day it opens, 0..1439
    int32_t stopMinute = 0;   // minute of the day it closes, 0..1439
    int32_t startOffset = 0;  // minutes from the first window's start
    int32_t stopOffset = 0;   // startOffset + its length (1..1440 minutes)
    int32_t firstSlot = 0;    // chart slot of its first minute
    int32_t length() const { return stopOffset - startOffset; }
    bool operator==(const SessionWindow&) const = default;
};

class SessionLayout {
public:
    static constexpr int32_t kMaxSlots = 1500;

    SessionLayout() = default;  // a product without windows
    // The windows of a session container (Period::array), in trading order. A window
    // whose bounds do not read as "HH:MM" is left out.
    explicit SessionLayout(const Period& container);
    // The same from ("HH:MM" start, "HH:MM" stop) pairs.
    explicit SessionLayout(const std::vector<std::pair<std::string, std::string>>& windows,
                           bool weekendTrade = false);

    bool empty() const { return windows_.empty(); }
    const std::vector<SessionWindow>& windows() const { return windows_; }
    // Traded minutes of the day (the chart's slot count), at most kMaxSlots.
    int32_t totalMinutes() const { return totalMinutes_; }
    // Minute of the day at which the first window opens (0 without windows).
    int32_t firstStartMinute() const { return windows_.empty() ? 0 : windows_.front().startMinute; }

    // Minutes from the first window's start to the wire time's minute of day, 0..1439.
    int32_t offsetOf(int64_t wireTime) const;
    // The slot of the minute that holds the wire time, or none in a break or outside the
    // session. A time in the minute at which a window closes counts in that window's last
    // slot (exchanges stamp their closing deals at the stop time), unless another window
    // opens at that minute.
    std::optional<int32_t> minuteIndexOf(int64_t wireTime) const;
    // Wall-clock minute of the day (0..1439) of a slot, walking the windows; slot
    // totalMinutes() is the close of the last window. None outside 0..totalMinutes().
    std::optional<int32_t> wallMinuteAt(int32_t index) const;
    // The same as "HH:MM"; empty outside 0..totalMinutes().
    std::string labelAt(int32_t index) const;

    // True when the first window opens after the last window closes (21:00 after 15:00):
    // the session starts on the evening before its trading day.
    bool hasNightSession() const;
    // The trading day (day number since 1900-01-01, see WireClock) of a wire time: the
    // trading day whose first window began last at or before it. With a night session the
    // evening's first window begins the next day's trading: Friday night, Saturday and
    // Sunday belong to Monday. Without one the morning's first window begins the day: until
    // it opens the day before goes on, and a weekend belongs to Friday. A product that
    // trades on weekends has no weekend; a product without windows has its wire date.
    // Exchange holidays are not known here.
    int64_t tradingDay(int64_t wireTime) const;
    // Whether the product trades on the wire time's date at its time of day as far as the
    // calendar goes: a time in the small hours of a window that crosses midnight is held on
    // the morning after a weekday (Tuesday to Saturday), any other time on a weekday. Every
    // date holds every time for a product that trades on weekends or has no windows.
    bool datesHold(int64_t wireTime) const;
    bool weekendTrade() const { return weekendTrade_; }

private:
    void addWindow(std::string_view start, std::string_view stop);

    std::vector<SessionWindow> windows_;
    int32_t totalMinutes_ = 0;
    bool weekendTrade_ = false;
};

}  // namespace nuvela
