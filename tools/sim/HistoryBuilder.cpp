/*
 * Turns replays of trading days into lists of deals, minutes or bars. Each request plays its days
 * afresh, with a recorder as visitor where more than the day's totals is needed, and the time
 * asked for cuts the running day short. The replay reports a minute only once it is over, so the
 * running one is added by hand afterwards. A bar series is a fixed number of past trading days
 * followed by the running one, addressed by position from the oldest bar, so counting and building
 * must agree on how many bars a day holds.
 */
#include "sim/HistoryBuilder.h"

#include "platform/FloorDivision.h"
#include "sim/DayReplay.h"
#include "sim/OrderBook.h"
#include "sim/TradingCalendar.h"
#include "sim/Turnover.h"

#include <algorithm>

namespace nuvela {

namespace {

// Any kind other than these two is treated as one bar per day.
constexpr int kMinuteBars = 2;
constexpr int kFiveMinuteBars = 3;

// Differences stop at the limits of a signed 16-bit number: 40000 becomes 32767 instead of
// wrapping to a negative value.
int64_t difference16(int64_t value) { return std::clamp<int64_t>(value, -32768, 32767); }

// The minute records of a day: one per minute, from the state at the minute's end.
class MinuteRecorder : public DayVisitor {
public:
    explicit MinuteRecorder(const ProductModel& model) : model_(model) {}
    void onMinuteEnd(const MinuteStats& minute, const DayState& state) override { add(minute, state); }
    // The time is the minute's start, but the figures are those at its end, and the volumes are
    // totals since the day began. minutesOfDay also calls this directly for the minute still
    // running.
    void add(const MinuteStats& minute, const DayState& state) {
        const int64_t tick = model_.definition().tick;
        _tAcceptMinHQ record;
        record.time = minute.startSeconds;
        record.acceptVol = state.volume;
        record.holdVol = state.openInterest;
        record.newPrice = state.last;
        record.avPriceDif = difference16(state.averagePrice() - state.last);
        // Both distances are measured outward from the last price. They rely on lastDeal, so the
        // day needs a deal first; its opening minute has one, and a later minute without deals
        // uses the most recent.
        record.buyPriceDif = difference16(state.last - state.lastDeal.bestBid(tick));
        record.sellPriceDif = difference16(state.lastDeal.bestAsk(tick) - state.last);
        record.activeVol = state.buyVolume;
        records.push_back(record);
    }
    std::vector<_tAcceptMinHQ> records;

private:
    const ProductModel& model_;
};

class DealRecorder : public DayVisitor {
public:
    explicit DealRecorder(const ProductModel& model) : model_(model) {}
    // Without this the replay would sum the minutes and report no single deal.
    bool wantsDeals() const override { return true; }
    void onDeal(const SimDeal& deal, const DayState& state) override {
        const int64_t tick = model_.definition().tick;
        _tAcceptDailyHQ record;
        // Deals are stamped in whole seconds, so several records can carry the same time; their
        // order in the list is the order of play.
        record.time = floorDiv(deal.timeMs, 1000);
        record.acceptVol = state.volume;
        record.HoldVol = state.openInterest;
        record.newPrice = deal.price;
        record.avPriceDif = difference16(state.averagePrice() - deal.price);
        record.buyPriceDif = difference16(deal.price - deal.bestBid(tick));
        record.sellPriceDif = difference16(deal.bestAsk(tick) - deal.price);
        record.buyVol = OrderBook::volumeAt(model_, 1, true, deal.timeMs);
        record.sellVol = OrderBook::volumeAt(model_, 1, false, deal.timeMs);
        records.push_back(record);
    }
    std::vector<_tAcceptDailyHQ> records;

private:
    const ProductModel& model_;
};

// One-minute or five-minute bars: minutes merged by the bar they fall in.
class BarRecorder : public DayVisitor {
public:
    BarRecorder(const ProductModel& model, int kind) : model_(model), kind_(kind) {}
    void onMinuteEnd(const MinuteStats& minute, const DayState& state) override { add(minute, state); }
    void add(const MinuteStats& minute, const DayState& state) {
        const int bar = kind_ == kFiveMinuteBars ? model_.sessions().fiveMinuteBarOfMinute(minute.index) : minute.index;
        const ProductDefinition& definition = model_.definition();
        // Relies on minutes arriving in time order: a new bar number opens a bar, and the initial
        // -1 makes the first minute open one.
        if (bar != currentBar_) {
            currentBar_ = bar;
            _tKLine opened;
            opened.time = minute.startSeconds;
            opened.openPrice = minute.open;
            opened.highPrice = minute.high;
            opened.lowPrice = minute.low;
            // Kept from the bar's first minute only. Converting the running totals and
            // subtracting, rather than converting each minute's money, makes the bars of a
            // finished day add up to the day's turnover without rounding drift.
            moneyAtStart_ = Turnover::units(definition, minute.moneyRawAtStart);
            bars.push_back(opened);
        }
        _tKLine& bar_ = bars.back();
        bar_.highPrice = std::max(bar_.highPrice, minute.high);
        bar_.lowPrice = std::min(bar_.lowPrice, minute.low);
        bar_.closePrice = minute.close;
        bar_.holdVol = state.openInterest;
        bar_.acceptVol += minute.volume;
        bar_.acceptMoney = Turnover::units(definition, state.moneyRaw) - moneyAtStart_;
        // This is the average of the day so far, not of the bar alone.
        bar_.avPrice = state.averagePrice();
    }
    std::vector<_tKLine> bars;

private:
    const ProductModel& model_;
    int kind_;
    int currentBar_ = -1;
    int64_t moneyAtStart_ = 0;
};

// The first record of a day's list, which carries the previous close so that there is a price
// before any deal. The callers add the open interest themselves because the two record types spell
// that field differently.
template <class Record>
Record referenceRecord(const DayState& state, int64_t dayBegin) {
    Record record;
    record.time = dayBegin;
    record.newPrice = state.previousClose;
    return record;
}

}  // namespace

int64_t HistoryBuilder::runningTradingDay(int64_t nowMs) const {
    return model_.sessions().tradingDayAt(floorDiv(nowMs, 1000));
}

bool HistoryBuilder::servesDay(int64_t tradingDay, int64_t nowMs) const {
    if (!TradingCalendar::isTradingDay(tradingDay)) return false;
    const int64_t running = TradingCalendar::ordinal(runningTradingDay(nowMs));
    const int64_t asked = TradingCalendar::ordinal(tradingDay);
    // Counted in trading days, so weekends do not use up the range. The running day itself is
    // included, and later days are refused.
    return asked <= running && asked >= running - kPastTradingDays;
}

std::vector<_tAcceptDailyHQ> HistoryBuilder::dealsOfDay(int64_t tradingDay, int64_t nowMs) const {
    DayReplay replay(model_, tradingDay);
    DealRecorder recorder(model_);
    recorder.records.push_back(referenceRecord<_tAcceptDailyHQ>(replay.state(), model_.sessions().dayBegin(tradingDay)));
    recorder.records.back().HoldVol = replay.state().previousOpenInterest;
    // A past day plays to its end, as `nowMs` lies beyond its last minute. Before the day's first
    // deal, the list holds just the reference record.
    replay.playUntil(nowMs, &recorder);
    // A member of a local object is not moved on return by itself; without std::move the whole
    // list would be copied.
    return std::move(recorder.records);
}

std::vector<_tAcceptMinHQ> HistoryBuilder::minutesOfDay(int64_t tradingDay, int64_t nowMs) const {
    DayReplay replay(model_, tradingDay);
    MinuteRecorder recorder(model_);
    recorder.records.push_back(referenceRecord<_tAcceptMinHQ>(replay.state(), model_.sessions().dayBegin(tradingDay)));
    recorder.records.back().holdVol = replay.state().previousOpenInterest;
    replay.playUntil(nowMs, &recorder);
    // Adds the unfinished minute, which playUntil has not reported, so the list holds the
    // reference record and one record for each minute begun.
    if (replay.minutesBegun() > replay.minutesEnded()) recorder.add(replay.currentMinute(), replay.state());
    return std::move(recorder.records);
}

std::size_t HistoryBuilder::barsPerDay(int kind) const {
    if (kind == kMinuteBars) return static_cast<std::size_t>(model_.sessions().minutesPerDay());
    if (kind == kFiveMinuteBars) return static_cast<std::size_t>(model_.sessions().fiveMinuteBarsPerDay());
    return 1;
}

std::size_t HistoryBuilder::barCount(int kind, int64_t nowMs) const {
    const int64_t running = runningTradingDay(nowMs);
    const int64_t nowSeconds = floorDiv(nowMs, 1000);
    std::size_t today = 1;
    if (kind == kMinuteBars) today = static_cast<std::size_t>(model_.sessions().minutesBegun(running, nowSeconds));
    if (kind == kFiveMinuteBars) today = static_cast<std::size_t>(model_.sessions().fiveMinuteBarsBegun(running, nowSeconds));
    // Past days count in full and the running one by the bars it has begun: with 240 minutes a day
    // and 10 begun, that is kPastTradingDays * 240 + 10. This matches barsOfDay because minutes
    // without deals give bars as well.
    return kPastTradingDays * barsPerDay(kind) + today;
}

std::vector<_tKLine> HistoryBuilder::barsOfDay(int kind, int64_t tradingDay, int64_t untilMs) const {
    DayReplay replay(model_, tradingDay);
    if (kind == kMinuteBars || kind == kFiveMinuteBars) {
        BarRecorder recorder(model_, kind);
        replay.playUntil(untilMs, &recorder);
        if (replay.minutesBegun() > replay.minutesEnded()) recorder.add(replay.currentMinute(), replay.state());
        return std::move(recorder.bars);
    }
    // A daily bar needs only the final totals, so no visitor is passed and finished minutes are
    // summed without visiting their deals.
    replay.playUntil(untilMs);
    const DayState& state = replay.state();
    _tKLine bar;
    // Stamped with the start of the trading day's date, not with its first minute as the shorter
    // bars are.
    bar.time = tradingDay * TradingCalendar::kSecondsPerDay;
    bar.openPrice = state.open;
    bar.highPrice = state.high;
    bar.lowPrice = state.low;
    bar.closePrice = state.last;
    bar.holdVol = state.openInterest;
    bar.acceptVol = state.volume;
    bar.acceptMoney = Turnover::units(model_.definition(), state.moneyRaw);
    bar.avPrice = state.averagePrice();
    return {bar};
}

std::vector<_tKLine> HistoryBuilder::bars(int kind, int64_t nowMs, std::size_t first, std::size_t count) const {
    std::vector<_tKLine> out;
    const std::size_t size = barCount(kind, nowMs);
    const std::size_t end = std::min(size, first + count);
    // Covers a count of 0 and a start beyond the end of the series.
    if (first >= end) return out;
    out.reserve(end - first);
    const std::size_t perDay = barsPerDay(kind);
    const int64_t runningOrdinal = TradingCalendar::ordinal(runningTradingDay(nowMs));
    std::size_t index = first;
    while (index < end) {
        // Day 0 is the oldest and kPastTradingDays the running one. With 240 bars a day, index 250
        // falls on day 1, whose first bar is 240, so copying starts at its bar 10.
        const std::size_t dayIndex = std::min<std::size_t>(index / perDay, kPastTradingDays);
        const std::size_t dayStart = dayIndex * perDay;
        const int64_t day = TradingCalendar::dayOfOrdinal(runningOrdinal - kPastTradingDays + static_cast<int64_t>(dayIndex));
        const bool running = dayIndex == kPastTradingDays;
        // The whole day is played even when one bar of it is wanted, since a bar depends on the
        // minutes before it.
        const auto dayBars = barsOfDay(kind, day, running ? nowMs : DayReplay::kEndOfDay);
        const std::size_t from = index - dayStart;
        // Stops at the end of the day or of the request. For bars 250 to 499 at 240 a day, day 1
        // gives its bars 10 to 239, and the next round starts at index 480 with day 2.
        const std::size_t to = std::min(dayBars.size(), end - dayStart);
        for (std::size_t i = from; i < to; ++i) out.push_back(dayBars[i]);
        // Without this the index would stop advancing and the loop would not end.
        if (to <= from) break;  // the day gave fewer bars than its place in the series
        index = dayStart + to;
    }
    return out;
}

}  // namespace nuvela
