#pragma once
// Wire times for the kit tests (exchange wall-clock seconds since 1900).
#include "marketday/WireClock.h"

#include <cstdint>

namespace nuvela::testing_charts {

inline int64_t wire(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0) {
    return WireClock::startOfDay(WireClock::dayOfDate(year, month, day)) + hour * 3600 + minute * 60 + second;
}

}  // namespace nuvela::testing_charts
