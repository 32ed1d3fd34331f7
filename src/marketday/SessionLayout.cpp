// Minute slots and trading days of a product's trading windows.
#include "marketday/SessionLayout.h"

#include "marketday/WireClock.h"
#include "foundation/catalogue/Period.h"


namespace nuvela {

namespace {

constexpr int32_t kDay = WireClock::kMinutesPerDay;

// The remainder keeps the sign of its left side in C++, so a day is added before the second one:
// -30 gives 1410, not -30.
int32_t modDay(int32_t minutes) { return ((minutes % kDay) + kDay) % kDay; }

// The number of a text of one or two digits.
std::optional<int32_t> digits(std::string_view text, std::size_t minSize, std::size_t maxSize) {
    if (text.size() < minSize || text.size() > maxSize) return std::nullopt;
    int32_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

std::optional<int32_t> parseSessionTime(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<int32_t> hour = digits(text.substr(0, colon), 1, 2);
    const std::optional<int32_t> minute = digits(text.substr(colon + 1), 2, 2);
    // Hour 24 passes only as 24:00; addWindow then folds its 1440 to minute 0, so a 21:00 to 24:00
    // window still gets 180 minutes.
    if (!hour || !minute || *hour > 24 || *minute > 59 || (*hour == 24 && *minute != 0)) return std::nullopt;
    return *hour * 60 + *minute;
}

SessionLayout::SessionLayout(const Period& container) : weekendTrade_(container.WeekendTrade()) {
    for (const auto& window : container.array()) {
        if (totalMinutes_ >= kMaxSlots) break;
        if (window) addWindow(window->start(), window->stop());
    }
}

SessionLayout::SessionLayout(const std::vector<std::pair<std::string, std::string>>& windows, bool weekendTrade)
    : weekendTrade_(weekendTrade) {
    for (const auto& [start, stop] : windows) {
        if (totalMinutes_ >= kMaxSlots) break;
        addWindow(start, stop);
    }
}

void SessionLayout::addWindow(std::string_view startText, std::string_view stopText) {
    const std::optional<int32_t> start = parseSessionTime(startText);
    const std::optional<int32_t> stop = parseSessionTime(stopText);
    if (!start || !stop) return;
    SessionWindow window;
    window.startMinute = modDay(*start);
    window.stopMinute = modDay(*stop);
    // A window of 21:00 to 02:30 runs 150 + 1440 - 1260 = 330 minutes. Equal bounds give a full
    // day of 1440, never an empty window.
    const int32_t length = window.stopMinute > window.startMinute ? window.stopMinute - window.startMinute
                                                                    : window.stopMinute + kDay - window.startMinute;
    const int32_t firstStart = windows_.empty() ? window.startMinute : windows_.front().startMinute;
    // Measured from the first accepted window, so a 09:00 window after a 21:00 one starts at
    // offset 720 (540 - 1260 is -720, plus 1440).
    window.startOffset = modDay(window.startMinute - firstStart);
    // A chart day holds at most kMaxSlots minutes: the window that passes it is cut.
    const int32_t slots = std::min(length, kMaxSlots - totalMinutes_);
    // Only the offsets take the cut; stopMinute keeps the real close, which hasNightSession and
    // datesHold read. Both constructors stop adding at kMaxSlots, so at least one slot is left
    // here.
    window.stopOffset = window.startOffset + slots;
    window.firstSlot = totalMinutes_;
    totalMinutes_ += slots;
    windows_.push_back(window);
}

int32_t SessionLayout::offsetOf(int64_t wireTime) const {
    return modDay(WireClock::minuteOfDay(wireTime) - firstStartMinute());
}

std::optional<int32_t> SessionLayout::minuteIndexOf(int64_t wireTime) const {
    if (windows_.empty()) return std::nullopt;
    const int32_t offset = offsetOf(wireTime);
    for (const SessionWindow& window : windows_) {
        // A window may reach past the next first-window start (length up to 1440): its
        // minutes there read with offsets one day on.
        for (const int32_t candidate : {offset, offset + kDay}) {
            if (candidate >= window.startOffset && candidate < window.stopOffset) {
                return window.firstSlot + candidate - window.startOffset;
            }
        }
    }
    // Runs only once no window holds the minute, so a window opening at that minute wins over the
    // one closing. For a first window of 09:00 to 11:30, 11:30 has offset 150 and lands in slot
    // 149. The stop offset is folded because it can reach 1440 or more, while offset cannot.
    for (const SessionWindow& window : windows_) {
        if (modDay(window.stopOffset) == offset) return window.firstSlot + window.length() - 1;
    }
    return std::nullopt;
}

std::optional<int32_t> SessionLayout::wallMinuteAt(int32_t index) const {
    if (windows_.empty() || index < 0 || index > totalMinutes_) return std::nullopt;
    for (const SessionWindow& window : windows_) {
        // With 09:00 to 11:30 and 13:30 to 15:00, slot 149 is 11:29 and slot 150 is 13:30, as the
        // break has no slot. Index 240 passes both windows and gets the final close, 15:00, below.
        if (index < window.firstSlot + window.length()) return modDay(window.startMinute + index - window.firstSlot);
    }
    const SessionWindow& last = windows_.back();
    return modDay(last.startMinute + last.length());
}

std::string SessionLayout::labelAt(int32_t index) const {
    const std::optional<int32_t> minute = wallMinuteAt(index);
    if (!minute) return {};
    const int32_t hour = *minute / 60;
    const int32_t minuteOfHour = *minute % 60;
    return {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
            static_cast<char>('0' + minuteOfHour / 10), static_cast<char>('0' + minuteOfHour % 10)};
}

bool SessionLayout::hasNightSession() const {
    // A lone window of 21:00 to 02:30 counts too, as 1260 is above 150; one with equal bounds does
    // not.
    return !windows_.empty() && windows_.front().startMinute > windows_.back().stopMinute;
}

int64_t SessionLayout::tradingDay(int64_t wireTime) const {
    int64_t day = WireClock::dayOf(wireTime);
    if (windows_.empty()) return day;
    const bool begun = WireClock::secondOfDay(wireTime) >= firstStartMinute() * 60;
    if (hasNightSession()) {
        // The evening's first window begins the next trading day; a weekend rolls on to Monday.
        if (begun) ++day;
        // Weekdays count from Monday as 0. The evening step comes first: Friday 21:00 becomes
        // Saturday (5), then moves 2 days to Monday. Saturday 00:30 has not begun a new evening
        // but reaches the same Monday.
        if (!weekendTrade_) {
            const int32_t weekday = WireClock::weekdayOfDay(day);
            if (weekday >= 5) day += 7 - weekday;
        }
        return day;
    }
    // The morning's first window begins the day; before it the day before goes on, and a
    // weekend belongs to Friday.
    if (!begun) --day;
    if (!weekendTrade_) {
        const int32_t weekday = WireClock::weekdayOfDay(day);
        if (weekday >= 5) day -= weekday - 4;
    }
    return day;
}

bool SessionLayout::datesHold(int64_t wireTime) const {
    if (weekendTrade_ || windows_.empty()) return true;
    const int32_t minute = WireClock::minuteOfDay(wireTime);
    bool smallHours = false;
    for (const SessionWindow& window : windows_) {
        const bool crossesMidnight = window.stopMinute <= window.startMinute;
        // The closing minute is included, so a deal stamped 02:30 on Saturday still belongs to
        // Friday's night window, while 02:31 counts as an ordinary Saturday time and is refused.
        if (crossesMidnight && minute <= window.stopMinute) smallHours = true;
    }
    const int32_t weekday = WireClock::weekdayOf(wireTime);
    // The small hours continue the evening before: Friday night runs into Saturday.
    return smallHours ? weekday >= 1 && weekday <= 5 : weekday <= 4;
}

}  // namespace nuvela
