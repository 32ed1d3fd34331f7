#pragma once
// Wire times for the record tests, built and read with zone-free arithmetic.
#include "marketday/WireClock.h"
#include "foundation/DatePattern.h"

#include <cstdint>
#include <string>

namespace nuvela::testing_wire {

inline int64_t wire(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0) {
    return WireClock::startOfDay(WireClock::dayOfDate(year, month, day)) + hour * 3600 + minute * 60 + second;
}

inline std::string text(int64_t wireTime) {
    return DatePattern::format(wireTime - 2208988800LL, "yyyy-MM-dd HH:mm:ss");
}

inline std::string dayText(int64_t day) { return DatePattern::format(WireClock::startOfDay(day) - 2208988800LL, "yyyy-MM-dd"); }

}  // namespace nuvela::testing_wire
