// The tick chart's deals, kept quote, window and scale.
#include "charts/record/TickChartData.h"

#include <algorithm>

namespace nuvela {

namespace {

// Replies and pushes carry the low 16 bits of a product's code index.
constexpr int64_t wireCode(int64_t codeIndex) { return codeIndex & 0xFFFF; }

// Room kept after a loaded day for the deals that pushes will add.
constexpr std::size_t kRoomForPushes = 4096;

}  // namespace

void TickChartData::clear(SessionLayout sessions) {
    mTicks.clear();
    mFirst = 0;
    mEnd = 0;
    mWidth = kShowCount;
    mScale = {};
    mQuote = TCurrentHQ{};
    mHasQuote = false;
    mClock.setSessions(std::move(sessions));
    mDayLoaded = false;
    mAwaiting = false;
    mBeganDay = false;
    mHeld.clear();
}

void TickChartData::startTradingDay() {
    mTicks.clear();
    mFirst = 0;
    mEnd = 0;
    mWidth = kShowCount;
    mScale = {};
    mDayLoaded = false;
    mAwaiting = true;
    mHeld.clear();
}

void TickChartData::awaitReload() {
    mAwaiting = true;
    mHeld.clear();
}

bool TickChartData::loadHistory(const std::vector<_tAcceptDailyHQ>& records, int32_t offset) {
    // Item 0 of the day is the reference record; an answer starting later holds deals only.
    const std::size_t skip = offset == 0 ? 1 : 0;
    if (records.empty()) return false;
    mTicks.clear();
    mTicks.reserve(records.size() - skip + kRoomForPushes);
    mTicks.assign(records.begin() + static_cast<std::ptrdiff_t>(skip), records.end());
    mDayLoaded = true;
    // Deals made while the answer was on its way follow it when they add volume.
    if (mAwaiting) {
        for (const _tAcceptDailyHQ& held : mHeld) {
            if (mTicks.empty() || (held.time >= mTicks.back().time && held.acceptVol > mTicks.back().acceptVol))
                mTicks.push_back(held);
        }
        mAwaiting = false;
        mHeld.clear();
    }
    mWidth = kShowCount;
    showNewest();
    // Without a snapshot yet, pushes are dated against the newest deal.
    if (!mClock.hasSnapshot() && !mTicks.empty()) mClock.noteSnapshot(mTicks.back().time);
    return true;
}

void TickChartData::showNewest() {
    mEnd = count();
    mFirst = std::max(0, mEnd - mWidth);
    rescale();
}

void TickChartData::noteSnapshot(const _tCurrentHQ& quote) {
    mQuote.set_currentHQ(quote);
    mHasQuote = true;
    // A quote without a time dates nothing.
    mBeganDay = quote.UpdateTime > 0 && mClock.noteSnapshot(quote.UpdateTime);
}

bool TickChartData::applyPush(const TQuoteZipHQV3& push, int64_t codeIndex) {
    const int64_t code = wireCode(codeIndex);
    const bool ours = std::any_of(push._hqs().begin(), push._hqs().end(),
                                  [code](const TSingleHQV3& item) { return wireCode(item._codeIndex()) == code; });
    if (!ours) return false;
    const std::optional<PushClock::Stamp> stamp = mClock.stampPush(push._hour(), push._minute(), push._second());
    mBeganDay = stamp && stamp->newTradingDay;
    if (!stamp) return false;  // a damaged time of day
    const int64_t time = stamp->time;
    for (const TSingleHQV3& item : push._hqs()) {
        if (wireCode(item._codeIndex()) != code) continue;
        mQuote.resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), push._hour(), push._minute(),
                                       push._second());
    }
    _tCurrentHQ stamped = mQuote._currentHQ();
    stamped.UpdateTime = time;  // the clock's date, past midnight too
    mQuote.set_currentHQ(stamped);

    // While the day's answer is awaited, the deal waits for it (and never counts against
    // the totals of a day that is over).
    if (mAwaiting) {
        const _tAcceptDailyHQ* newest = !mHeld.empty() ? &mHeld.back() : nullptr;
        if (stamped.Accept_Vol > 0 && (!newest || (time >= newest->time && stamped.Accept_Vol > newest->acceptVol)))
            mHeld.push_back(tickFromQuote(time));
        return false;
    }
    // Pushes extend a day's deals only after the day has arrived.
    if (!mDayLoaded) return false;
    const int64_t newestTime = mTicks.empty() ? 0 : mTicks.back().time;
    const int64_t newestVolume = mTicks.empty() ? 0 : mTicks.back().acceptVol;
    if (time < newestTime || stamped.Accept_Vol <= newestVolume) return false;
    appendTick(tickFromQuote(time));
    return true;
}

// The deal a push makes: the quote's figures, the newest tick's where the quote has none.
_tAcceptDailyHQ TickChartData::tickFromQuote(int64_t time) const {
    const _tCurrentHQ& q = quote();
    // A day's first deal has no deal before it: the quote alone.
    const _tAcceptDailyHQ last = !mTicks.empty() ? mTicks.back() : !mHeld.empty() ? mHeld.back() : _tAcceptDailyHQ{};
    const _tCurrentHqBSPV& book = q.bspv[1];
    _tAcceptDailyHQ tick;
    tick.time = time;
    tick.acceptVol = q.Accept_Vol;
    tick.newPrice = q.Last_Price != 0 ? q.Last_Price : last.newPrice;
    tick.HoldVol = q.Hold_Vol != 0 ? q.Hold_Vol : last.HoldVol;
    tick.buyVol = book.buyVol != 0 ? book.buyVol : last.buyVol;
    tick.sellVol = book.sellVol != 0 ? book.sellVol : last.sellVol;
    tick.avPriceDif = q.Account_Price != 0 ? q.Account_Price - tick.newPrice : last.avPriceDif;
    tick.buyPriceDif = book.buyPrice != 0 ? tick.newPrice - book.buyPrice : last.buyPriceDif;
    tick.sellPriceDif = book.sellPrice != 0 ? book.sellPrice - tick.newPrice : last.sellPriceDif;
    return tick;
}

void TickChartData::appendTick(const _tAcceptDailyHQ& tick) {
    const bool following = followsNewest();
    mTicks.push_back(tick);
    if (!following) return;  // a view into the past stays where the user put it
    showNewest();
}

bool TickChartData::zoom(int32_t direction) {
    if (direction == 0 || empty()) return false;
    const int32_t before = mFirst;
    if (direction > 0) {
        if (windowCount() > kMinZoomWidth) mFirst += kZoomStep;
        mWidth = windowCount();
    } else {
        mFirst = std::max(0, mFirst - kZoomStep);
        mWidth = mFirst == 0 ? std::max(mWidth, windowCount()) : windowCount();
    }
    if (mFirst == before) return false;
    rescale();
    return true;
}

bool TickChartData::pan(int32_t direction) {
    if (direction > 0 && mEnd < count()) {
        ++mFirst;
        ++mEnd;
    } else if (direction < 0 && mFirst > 0) {
        --mFirst;
        --mEnd;
    } else {
        return false;
    }
    rescale();
    return true;
}

int64_t TickChartData::tickVolume(int32_t i) const {
    if (i <= 0 || i >= count()) return 0;
    const auto index = static_cast<std::size_t>(i);
    return std::max<int64_t>(0, mTicks[index].acceptVol - mTicks[index - 1].acceptVol);
}

void TickChartData::rescale() {
    mScale = {};
    if (mFirst >= mEnd) return;
    int64_t low = mTicks[static_cast<std::size_t>(mFirst)].newPrice;
    int64_t high = low;
    int64_t largest = 0;
    for (int32_t i = mFirst; i < mEnd; ++i) {
        const int64_t price = mTicks[static_cast<std::size_t>(i)].newPrice;
        low = std::min(low, price);
        high = std::max(high, price);
        if (i > mFirst) largest = std::max(largest, tickVolume(i));
    }
    mScale.minPrice = low;
    mScale.maxPrice = high;
    mScale.basePrice = low + static_cast<int64_t>((static_cast<uint64_t>(high) - static_cast<uint64_t>(low)) >> 1);
    mScale.maxVolumeDif = largest * 2;
}

}  // namespace nuvela
