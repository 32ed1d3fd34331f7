// Zone-free calendar arithmetic on wire times.
#include "marketday/WireClock.h"

#include "platform/FloorDivision.h"

namespace nuvela {

namespace {

// Days from 1900-01-01 to 1970-01-01.
constexpr int64_t kDays1900To1970 = 25567;

}  // namespace

// Rounding goes down, not toward zero, so the second before 1900 (-1) is in day -1 and not in day
// 0.
int64_t WireClock::dayOf(int64_t wireTime) { return floorDiv(wireTime, kSecondsPerDay); }

// Taking the floored day off keeps the result in range before 1900 too: -1 gives -1 + 86400 =
// 86399.
int32_t WireClock::secondOfDay(int64_t wireTime) {
    return static_cast<int32_t>(wireTime - dayOf(wireTime) * kSecondsPerDay);
}

// Floored like dayOf, so day -1 gives -1 + 7 = 6, a Sunday.
int32_t WireClock::weekdayOfDay(int64_t day) {
    return static_cast<int32_t>(day - floorDiv(day, 7) * 7);
}

// Civil-from-days over days since 1970 (Howard Hinnant's algorithm), shifted to 1900.
WireClock::Date WireClock::dateOfDay(int64_t day) {
    // Day 0 gives z = 693901, era 4, yoe 299 and mp 10, which is 1 January 1900.
    const int64_t z = day - kDays1900To1970 + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return Date{static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

// Years are counted from March, so a leap day comes last. The date is not checked: 30 February
// 2023 gives the day of 2 March.
int64_t WireClock::dayOfDate(int32_t year, int32_t month, int32_t day) {
    const int64_t y = int64_t{year} - (month <= 2 ? 1 : 0);
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = month > 2 ? month - 3 : month + 9;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kDays1900To1970;
}

}  // namespace nuvela
