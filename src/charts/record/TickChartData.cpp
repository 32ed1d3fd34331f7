// The tick chart's deals, kept quote, window and scale.
#include "charts/record/TickChartData.h"

#include "marketday/PushDeal.h"

#include <algorithm>

namespace nuvela {

void TickChartData::clear() {
    mDay.clear();
    mFirst = 0;
    mEnd = 0;
    mWidth = kShowCount;
    mScale = {};
    mQuote = TCurrentHQ{};
    mHasQuote = false;
    mAwaiting = false;
    mHeld.clear();
}

void TickChartData::startTradingDay() {
    mDay.clear();
    mFirst = 0;
    mEnd = 0;
    mWidth = kShowCount;
    mScale = {};
    mAwaiting = true;
    mHeld.clear();
}

void TickChartData::awaitReload() {
    mAwaiting = true;
    mHeld.clear();
}

bool TickChartData::loadHistory(const std::vector<_tAcceptDailyHQ>& records, int32_t offset) {
    if (records.empty()) return false;
    mDay.load(records, offset);
    // Deals made while the answer was on its way follow it when they add volume; when
    // more were made than could wait and the answer does not cover them, the day has a
    // gap and stays unloaded until the next answer.
    if (mAwaiting) {
        mDay.joinHeld(mHeld);
        mAwaiting = false;
    }
    mWidth = kShowCount;
    showNewest();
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
}

bool TickChartData::applyPush(const ProductQuote::Reading& push, const _tCurrentHQ& quote) {
    if (!push.isPush()) return false;
    mQuote.set_currentHQ(quote);
    // While the day's answer is awaited, the deal waits for it (and never counts against
    // the totals of a day that is over).
    if (mAwaiting) {
        if (const auto deal = PushDeal::of(quote, push.volumeChanged, mHeld.newest())) mHeld.hold(*deal);
        return false;
    }
    // Pushes extend a day's deals only after the day has arrived.
    if (!dayLoaded()) return false;
    const auto newest = empty() ? std::nullopt : std::optional<_tAcceptDailyHQ>(ticks().back());
    const std::optional<_tAcceptDailyHQ> deal = PushDeal::of(quote, push.volumeChanged, newest);
    return deal && appendTick(*deal);
}

bool TickChartData::appendTick(const _tAcceptDailyHQ& tick) {
    const bool following = followsNewest();
    if (!mDay.append(tick)) return false;
    if (following) showNewest();  // a view into the past stays where the user put it
    return true;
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

void TickChartData::rescale() {
    mScale = {};
    if (mFirst >= mEnd) return;
    int64_t low = priceOf(mFirst);
    int64_t high = low;
    int64_t largest = 0;
    for (int32_t i = mFirst; i < mEnd; ++i) {
        const int64_t price = priceOf(i);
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
