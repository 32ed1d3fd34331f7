#pragma once
// Calendar arithmetic on wire times (exchange wall-clock seconds since 1900-01-01
// 00:00:00), done with integers only: nothing here reads the machine's time zone, so the
// same wire time gives the same day, minute and weekday under any TZ.
#include <cstdint>

namespace nuvela {

class WireClock {
public:
    static constexpr int64_t kSecondsPerDay = 86400;
    static constexpr int32_t kMinutesPerDay = 1440;

    // Day number since 1900-01-01 (day 0); a time before 1900 is in a negative day.
    static int64_t dayOf(int64_t wireTime);
    // Seconds since the wire day's midnight, 0..86399.
    static int32_t secondOfDay(int64_t wireTime);
    // Minutes since the wire day's midnight, 0..1439.
    static int32_t minuteOfDay(int64_t wireTime) { return secondOfDay(wireTime) / 60; }
    // Weekday of a day number: 0 Monday .. 6 Sunday (1900-01-01 was a Monday).
    static int32_t weekdayOfDay(int64_t day);
    static int32_t weekdayOf(int64_t wireTime) { return weekdayOfDay(dayOf(wireTime)); }
    // Midnight of a day number as a wire time.
    static int64_t startOfDay(int64_t day) { return day * kSecondsPerDay; }
    // Proleptic Gregorian year, month (1..12) and day of month (1..31) of a day number.
    struct Date {
        int32_t year;
        int32_t month;
        int32_t day;
        bool operator==(const Date&) const = default;
    };
    static Date dateOfDay(int64_t day);
    static int64_t dayOfDate(int32_t year, int32_t month, int32_t day);
};

}  // namespace nuvela
