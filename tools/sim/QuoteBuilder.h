#pragma once
// The current quote (the 227-byte record of snapshots and pushes) of a product from its
// trading day so far: prices, totals and the book at the moment asked.
#include "sim/DayState.h"
#include "sim/ProductModel.h"
#include "quote/messages/TCurrentHQ.h"

#include <cstdint>

namespace nuvela {

class QuoteBuilder {
public:
    // `nowMs` is the market time (wire milliseconds); `state` holds the deals up to it.
    // UpdateTime is the last moment the quote changed: now while a session runs, the
    // end of the last session otherwise. Close_Price is set once the day's last session
    // has ended. Account_Price is the day's average price so far.
    static _tCurrentHQ build(const ProductModel& model, const DayState& state, int64_t nowMs);
    // The moment whose book the quote shows: `nowMs` inside a session, else the last slot
    // of the session that ended last.
    static int64_t bookTimeMs(const TradingSessions& sessions, int64_t tradingDay, int64_t nowMs);
};

}  // namespace nuvela
