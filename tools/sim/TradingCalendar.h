#pragma once
// Trading days on the exchange's wall clock. Times are wire seconds (seconds since
// 1900-01-01 00:00 exchange time); a day number counts days from 1900-01-01, a Monday.
// Every weekday is a trading day (the sample market keeps no holidays).
#include <cstdint>

namespace nuvela {

class TradingCalendar {
public:
    static constexpr int64_t kSecondsPerDay = 86400;

    static int64_t dayNumber(int64_t wireSeconds);
    static int weekday(int64_t dayNumber);  // 0 Monday ... 6 Sunday
    static bool isTradingDay(int64_t dayNumber);
    static int64_t nextTradingDay(int64_t dayNumber);      // strictly after
    static int64_t previousTradingDay(int64_t dayNumber);  // strictly before
    // The trading days before this one (its position in the list of all trading days),
    // and back; `ordinal` of a non-trading day is that of the next trading day.
    static int64_t ordinal(int64_t dayNumber);
    static int64_t dayOfOrdinal(int64_t ordinal);
};

}  // namespace nuvela
