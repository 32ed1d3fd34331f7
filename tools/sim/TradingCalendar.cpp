/*
 * Maps day counts to weekdays and trading-day positions by floor division, which keeps the weekday
 * within 0 to 6 even for days before 1900.
 */
#include "sim/TradingCalendar.h"

#include "platform/FloorDivision.h"

namespace nuvela {

int64_t TradingCalendar::dayNumber(int64_t wireSeconds) { return floorDiv(wireSeconds, kSecondsPerDay); }

int TradingCalendar::weekday(int64_t dayNumber) { return static_cast<int>(dayNumber - floorDiv(dayNumber, 7) * 7); }

bool TradingCalendar::isTradingDay(int64_t dayNumber) { return weekday(dayNumber) < 5; }

int64_t TradingCalendar::nextTradingDay(int64_t dayNumber) {
    int64_t day = dayNumber + 1;
    while (!isTradingDay(day)) ++day;
    return day;
}

int64_t TradingCalendar::previousTradingDay(int64_t dayNumber) {
    int64_t day = dayNumber - 1;
    while (!isTradingDay(day)) --day;
    return day;
}

int64_t TradingCalendar::ordinal(int64_t dayNumber) {
    const int64_t week = floorDiv(dayNumber, 7);
    const int day = weekday(dayNumber);
    // Saturday and Sunday both count as 5, the next Monday's position: days 5 and 6 give ordinal
    // 5, and dayOfOrdinal(5) gives day 7.
    return week * 5 + (day < 5 ? day : 5);
}

int64_t TradingCalendar::dayOfOrdinal(int64_t ordinal) {
    const int64_t week = floorDiv(ordinal, 5);
    return week * 7 + (ordinal - week * 5);
}

}  // namespace nuvela
