#pragma once
// The history of one product, replayed on demand from the seed:
//  - kinds 0 and 1 (deals, minute records) of one trading day; item 0 is the reference
//    record whose price is the previous close, then the day's deals or minutes in order
//    (the running day up to the market time; minutes without deals repeat the last one);
//  - kinds 2, 3 and 4 (one-minute, five-minute and daily bars) as one series numbered
//    from 0, oldest first: the bars of the kPastTradingDays trading days before the
//    running one, then the running day's bars so far, the last of them still open.
// Minute records and bars are stamped with the time their first minute begins; daily
// bars with the trading day's date at 00:00. Turnover is in units of 10,000 yuan.
#include "sim/ProductModel.h"
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TAcceptMinHQ.h"
#include "quote/messages/TKLine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nuvela {

class HistoryBuilder {
public:
    static constexpr int kPastTradingDays = 300;

    explicit HistoryBuilder(const ProductModel& model) : model_(model) {}

    int64_t runningTradingDay(int64_t nowMs) const;
    // True for the running day and the kPastTradingDays trading days before it.
    bool servesDay(int64_t tradingDay, int64_t nowMs) const;

    std::vector<_tAcceptDailyHQ> dealsOfDay(int64_t tradingDay, int64_t nowMs) const;  // kind 0
    std::vector<_tAcceptMinHQ> minutesOfDay(int64_t tradingDay, int64_t nowMs) const;  // kind 1

    // Kinds 2, 3, 4.
    std::size_t barCount(int kind, int64_t nowMs) const;
    std::vector<_tKLine> bars(int kind, int64_t nowMs, std::size_t first, std::size_t count) const;

private:
    std::size_t barsPerDay(int kind) const;
    std::vector<_tKLine> barsOfDay(int kind, int64_t tradingDay, int64_t untilMs) const;

    const ProductModel& model_;
};

}  // namespace nuvela
