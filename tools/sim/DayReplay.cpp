/*
 * Advances a product's day by committing whole minutes and recomputing the running one. One copy
 * of the totals holds the finished minutes; the visible state is that copy plus the deals played
 * so far from the current plan, so no deal is counted twice however often playback stops. A minute
 * begins when its start is reached and ends once its deals are out and its sixty seconds are over.
 * Playback only moves forward: asking for an earlier time changes nothing.
 */
#include "sim/DayReplay.h"

#include "sim/ProductModel.h"
#include "sim/TradingCalendar.h"

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

// These go into the hash key beside the product, day and minute, so that the different kinds of
// draw do not share their values. Changing one changes the days that are played.
constexpr uint64_t kPriceStream = 10;
constexpr uint64_t kInterestStream = 11;
constexpr uint64_t kCountStream = 12;
constexpr uint64_t kOpenStepStream = 16;

}  // namespace

DayReplay::DayReplay(const ProductModel& model, int64_t tradingDay) : model_(&model) {
    minutesPerDay_ = model.sessions().minutesPerDay();
    const int64_t previousDay = TradingCalendar::previousTradingDay(tradingDay);
    open_ = model.openOfDay(tradingDay);
    close_ = model.closeOfDay(tradingDay);
    interestClose_ = model.openInterestAtClose(tradingDay);
    committed_.tradingDay = tradingDay;
    committed_.previousClose = model.closeOfDay(previousDay);
    committed_.previousOpenInterest = model.openInterestAtClose(previousDay);
    // Until the first deal the state shows the interest of the previous close, which is also where
    // the interest bridge starts.
    committed_.openInterest = committed_.previousOpenInterest;
    state_ = committed_;
    priceBridge_ = static_cast<double>(open_);
    interestBridge_ = static_cast<double>(committed_.previousOpenInterest);
}

void DayReplay::playUntil(int64_t untilMs, DayVisitor* visitor) {
    while (minute_ < minutesPerDay_) {
        if (!plan_) {
            const int64_t startMs = model_->sessions().minuteStart(state_.tradingDay, minute_) * 1000;
            // Checked before beginMinute, which advances both bridges and so must run once per
            // minute, in order.
            if (untilMs < startMs) return;
            beginMinute();
        }
        playDeals(plan_->dealsBy(untilMs), visitor);
        // A minute whose deals are all out stays open until its time is over, so currentMinute can
        // still report it.
        if (played_ < plan_->count() || untilMs < plan_->startMs() + 60'000) return;
        endMinute(visitor);
    }
}

MinuteStats DayReplay::currentMinute() const {
    MinuteStats stats;
    if (!plan_) return stats;
    stats.index = plan_->index();
    stats.startSeconds = plan_->startMs() / 1000;
    stats.open = played_ > 0 ? plan_->open() : state_.last;
    stats.high = played_ > 0 ? minuteHigh_ : state_.last;
    stats.low = played_ > 0 ? minuteLow_ : state_.last;
    stats.close = state_.last;
    stats.volume = plan_->volumeUpTo(played_);
    stats.moneyRawAtStart = committed_.moneyRaw;
    stats.dealCount = played_;
    return stats;
}

void DayReplay::beginMinute() {
    const int index = minute_;
    // The bridge advances even if the minute turns out to have no deals; the next minute with
    // deals then covers the distance.
    const int64_t priceTarget = nextPriceTarget(index);
    const int64_t interestTarget = nextInterestTarget(index);
    MinutePlan::Inputs inputs;
    inputs.index = index;
    inputs.tradingDay = committed_.tradingDay;
    inputs.startMs = model_->sessions().minuteStart(committed_.tradingDay, index) * 1000;
    inputs.count = dealCount(index);
    inputs.priceBefore = committed_.dealCount > 0 ? committed_.last : committed_.previousClose;
    inputs.interestBefore = committed_.openInterest;
    inputs.interestTarget = interestTarget;
    inputs.firstOfDay = index == 0;
    const int64_t tick = model_->definition().tick;
    const bool last = index == minutesPerDay_ - 1;
    if (index == 0) {
        inputs.open = open_;
        // A lone first deal has to be the day's open, so the target is not reached in this minute.
        // The bridge has moved all the same, and later minutes go on from there.
        inputs.close = inputs.count == 1 && !last ? open_ : priceTarget;
    } else {
        const uint64_t step = model_->hash().bits({model_->definition().key(), kOpenStepStream,
                                                  uint64_t(committed_.tradingDay), uint64_t(index)}) % 3;
        inputs.close = priceTarget;
        // The first deal lies one tick below, at, or one tick above the price before it, and not
        // under one tick: from 3500 with a tick of 5, it is 3495, 3500 or 3505. A single deal goes
        // straight to the target, as no second one follows to reach it.
        inputs.open = inputs.count == 1 ? priceTarget : std::max(tick, inputs.priceBefore + (int64_t(step) - 1) * tick);
    }
    plan_.emplace(*model_, inputs);
    played_ = 0;
    minuteHigh_ = minuteLow_ = 0;
}

void DayReplay::playDeals(int target, DayVisitor* visitor) {
    if (target <= played_) return;
    if (visitor && visitor->wantsDeals()) {
        for (int k = played_; k < target; ++k) {
            const int64_t price = plan_->priceOf(k);
            // The first deal replaces the zeros set by beginMinute; a minimum taken with 0 would
            // hold the low at 0.
            minuteHigh_ = k == 0 ? price : std::max(minuteHigh_, price);
            minuteLow_ = k == 0 ? price : std::min(minuteLow_, price);
            played_ = k + 1;
            // Composed before the call, so the state the visitor gets already includes the deal it
            // is told about.
            state_ = compose(played_);
            visitor->onDeal(state_.lastDeal, state_);
        }
        return;
    }
    if (played_ == 0 && target == plan_->count()) {
        minuteHigh_ = plan_->high();  // the whole minute: its extremes are known
        minuteLow_ = plan_->low();
    } else {
        for (int k = played_; k < target; ++k) {
            const int64_t price = plan_->priceOf(k);
            minuteHigh_ = k == 0 ? price : std::max(minuteHigh_, price);
            minuteLow_ = k == 0 ? price : std::min(minuteLow_, price);
        }
    }
    played_ = target;
    state_ = compose(played_);
}

DayState DayReplay::compose(int played) const {
    DayState state = committed_;
    if (played <= 0) return state;
    const SimDeal last = plan_->dealAt(played - 1);
    // Before any committed deal the day's high and low are still 0, so the minute's range is taken
    // as it is. playDeals has to update minuteHigh_ and minuteLow_ before it calls compose.
    if (committed_.dealCount == 0) {
        state.open = plan_->open();
        state.high = minuteHigh_;
        state.low = minuteLow_;
    } else {
        state.high = std::max(committed_.high, minuteHigh_);
        state.low = std::min(committed_.low, minuteLow_);
    }
    state.last = last.price;
    state.volume += plan_->volumeUpTo(played);
    state.moneyRaw += plan_->moneyUpTo(played);
    state.buyVolume += plan_->buyVolumeUpTo(played);
    state.openInterest = last.openInterest;
    state.dealCount += played;
    state.lastDeal = last;
    return state;
}

void DayReplay::endMinute(DayVisitor* visitor) {
    // Taken first, because it needs the plan and the money total from before this minute, and both
    // are gone after the next two steps.
    const MinuteStats stats = currentMinute();
    committed_ = state_;
    plan_.reset();
    played_ = 0;
    ++minute_;
    // Minutes without deals are reported too, so what a visitor collects has no gaps.
    if (visitor) visitor->onMinuteEnd(stats, state_);
}

int DayReplay::dealCount(int index) const {
    const uint64_t bits = model_->hash().bits({model_->definition().key(), kCountStream, uint64_t(committed_.tradingDay), uint64_t(index)});
    const double intensity = model_->dealIntensity(index) * (0.5 + SeededHash::unit(bits));
    // Adding a uniform draw before rounding down keeps the average: an intensity of 2.3 gives 3
    // about three times in ten and 2 otherwise.
    int count = static_cast<int>(std::floor(intensity + SeededHash::unit(SeededHash::mix(bits))));
    count = std::clamp(count, 0, MinutePlan::kSlotsPerMinute);
    // The day opens and closes with a deal: the open and the close are real prices.
    if ((index == 0 || index == minutesPerDay_ - 1) && count == 0) count = 1;
    return count;
}

int64_t DayReplay::nextPriceTarget(int index) {
    const int remaining = minutesPerDay_ - index;
    if (remaining <= 1) return close_;
    const double z = model_->hash().normal({model_->definition().key(), kPriceStream, uint64_t(committed_.tradingDay), uint64_t(index)});
    // An even share of the distance still to go: 20 units with 4 minutes left pull by 5. The noise
    // shrinks as the close nears, by a factor of 0.87 with 4 minutes left and 0.71 with 2, and the
    // last minute returns the close itself.
    const double pull = (static_cast<double>(close_) - priceBridge_) / remaining;
    priceBridge_ += pull + model_->minuteVolatility() * std::sqrt((remaining - 1.0) / remaining) * z;
    // Only the returned price is rounded. The bridge keeps its fraction, so rounding errors do not
    // add up over the day.
    return model_->roundToTick(priceBridge_);
}

int64_t DayReplay::nextInterestTarget(int index) {
    // A product with no open interest at the close has none during the day either.
    if (interestClose_ <= 0) return 0;
    const int remaining = minutesPerDay_ - index;
    if (remaining <= 1) return interestClose_;
    const double z = model_->hash().normal({model_->definition().key(), kInterestStream, uint64_t(committed_.tradingDay), uint64_t(index)});
    // The spread per minute is 0.2 percent of the closing interest, at least one lot: 200 lots for
    // 100,000.
    const double sigma = std::max(1.0, static_cast<double>(interestClose_) * 0.002);
    interestBridge_ += (static_cast<double>(interestClose_) - interestBridge_) / remaining +
                       sigma * std::sqrt((remaining - 1.0) / remaining) * z;
    // The floor of 1 applies to the returned target, not to the bridge, so the noise cannot empty
    // the interest during the day.
    return std::max<int64_t>(1, std::llround(interestBridge_));
}

}  // namespace nuvela
