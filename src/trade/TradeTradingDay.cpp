#include "trade/TradeTradingDay.h"

#include "foundation/APUtils.h"
#include "marketday/WireClock.h"

namespace nuvela {

int64_t TradeTradingDay::of(Clock::time_point moment) {
    const int64_t unixSeconds = std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count();
    const int64_t wireTime =
        unixSeconds + int64_t{APUtils::kReferenceZoneHours} * 3600 + APUtils::kSecondsFrom1900To1970;
    // From 18:00 on, the next day's trading.
    int64_t day = WireClock::dayOf(wireTime + WireClock::kSecondsPerDay - kBeginsAt);
    const int32_t weekday = WireClock::weekdayOfDay(day);
    if (weekday >= 5) day += 7 - weekday;  // Saturday's and Sunday's are Monday's
    return day;
}

}  // namespace nuvela
