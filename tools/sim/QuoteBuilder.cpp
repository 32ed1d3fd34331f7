/*
 * Turns the state of a trading day into the quote record. It first settles which moment the book
 * belongs to, then copies prices and totals from the state, and adds the last deal and the depth
 * levels once the day has a deal. The book moment also gives the update time, so both stand still
 * between sessions while the market time runs on.
 */
#include "sim/QuoteBuilder.h"

#include "platform/FloorDivision.h"
#include "sim/DayReplay.h"
#include "sim/OrderBook.h"
#include "sim/Turnover.h"

#include <algorithm>
#include <cstdlib>

namespace nuvela {

namespace {

constexpr int64_t kU16Max = 0xFFFF;

}  // namespace

int64_t QuoteBuilder::bookTimeMs(const TradingSessions& sessions, int64_t tradingDay, int64_t nowMs) {
    const int begun = sessions.minutesBegun(tradingDay, floorDiv(nowMs, 1000));
    // No minute has begun yet, so there is no earlier minute to look back to and the day's
    // beginning stands in.
    if (begun == 0) return sessions.dayBegin(tradingDay) * 1000;
    const int64_t lastMinuteEndMs = (sessions.minuteStart(tradingDay, begun - 1) + 60) * 1000;
    // The end itself is already outside: if the last begun minute ends at 660000 ms, 659999 is
    // kept as it is, but 660000 steps back one slot into the session.
    return nowMs < lastMinuteEndMs ? nowMs : lastMinuteEndMs - DayReplay::kSlotMs;
}

_tCurrentHQ QuoteBuilder::build(const ProductModel& model, const DayState& state, int64_t nowMs) {
    const ProductDefinition& definition = model.definition();
    const TradingSessions& sessions = model.sessions();
    const int64_t bookMs = bookTimeMs(sessions, state.tradingDay, nowMs);

    _tCurrentHQ quote;
    quote.CodeIndex = definition.codeIndex;
    quote.UpdateTime = floorDiv(bookMs, 1000);
    quote.Open_Price = state.open;
    quote.High_Price = state.high;
    quote.Low_Price = state.low;
    quote.Last_Price = state.last;
    // Tested against the market time, because the book time stays inside the session and would not
    // reach the day's end.
    quote.Close_Price = floorDiv(nowMs, 1000) >= sessions.dayEnd(state.tradingDay) ? state.last : 0;
    quote.Accept_Vol = state.volume;
    quote.Accept_Money = Turnover::units(definition, state.moneyRaw);
    quote.Hold_Vol = state.openInterest;
    quote.Account_Price = state.averagePrice();
    quote.Fore_Close_Price = state.previousClose;
    quote.LastCloseHold = state.previousOpenInterest;
    if (state.dealCount > 0) {
        quote.Current_Accept_Vol = std::min(kU16Max, state.lastDeal.volume);
        // The change in open interest can be negative; its size is what gets capped, so -70000
        // shows as 65535.
        quote.Current_Hold_Vol = std::min(kU16Max, std::abs(state.lastDeal.openInterestChange));
        const OrderBook::Levels levels = OrderBook::at(model, state.lastDeal, bookMs);
        // Quote levels count from 1 and book levels from 0, and the two sums cover every level of
        // the book.
        for (int level = 1; level <= OrderBook::kMaxLevels; ++level) {
            const OrderBook::Level& entry = levels[static_cast<std::size_t>(level - 1)];
            quote.bspv[level] = {entry.bidPrice, entry.bidVolume, entry.askPrice, entry.askVolume};
            quote.Buy_Num += entry.bidVolume;
            quote.Sell_Num += entry.askVolume;
        }
    }
    return quote;
}

}  // namespace nuvela
