#pragma once
// The running totals of one product's trading day after some of its deals: what a
// current quote, a minute record or a day bar shows.
#include "sim/SimDeal.h"

#include <cstdint>

namespace nuvela {

struct DayState {
    int64_t tradingDay = 0;            // day number of the trading day
    int64_t previousClose = 0;
    int64_t previousOpenInterest = 0;  // at the last close
    int64_t open = 0;                  // 0 until the first deal
    int64_t high = 0;
    int64_t low = 0;
    int64_t last = 0;
    int64_t volume = 0;
    int64_t moneyRaw = 0;              // sum of price units x lots
    int64_t openInterest = 0;
    int64_t buyVolume = 0;             // lots of buyer-initiated deals
    int64_t dealCount = 0;
    SimDeal lastDeal;                  // valid once dealCount > 0

    // The volume-weighted average price in units, rounded and kept within the day's
    // range (inside a minute, money is shared out by volume, not priced deal by deal);
    // the previous close before any deal.
    int64_t averagePrice() const;
};

}  // namespace nuvela
