#pragma once
// The data of the tick chart: every deal of the product's trading day, oldest first, the
// product's quote as its last snapshot or push left it, the visible window of ticks and
// the price and volume scale over that window.
//
//  - The day's deals replace the buffer; the window then shows the newest 190 ticks. The
//    answer is taken by the rule every page shares (DayTickList): the reference record is
//    no deal wherever the server put it, and a record it sent twice or out of place drops
//    by itself, so the chart draws the deals the tick table lists. An answer holding only
//    the day's reference record is a day without deals yet: pushes then add its deals from
//    the first. The deals are held compactly in blocks (CompactDeals), with room for the
//    pushes of a busy stretch taken at the load: a push never copies the day.
//  - A push comes as the product's quote read it (ProductQuote, the rules every page
//    shares); the deal it makes, if any, is made by the rule every page shares (PushDeal)
//    and appended.
//  - The window follows new ticks only while it ends at the newest tick: a view the user
//    zoomed keeps its width, a view panned into the past stays where it is.
//  - The scale is recomputed after every change of the window or of the ticks in it.
//  - A new trading day empties the buffer and waits for that day's deals; a reload (the
//    connection came back) keeps the buffer shown until its answer. While such an answer
//    is awaited the deals that pushes make wait too, under the limit every page shares
//    (HeldDeals), and join behind it when it comes (those that add no volume over it are
//    dropped), so volume traded while the chart did not see it never becomes one deal,
//    and no deal is made against another day's totals. An answer that does not cover the
//    deals dropped past the limit leaves the day unloaded until the next answer.
//
// No Qt; GUI thread only in the program, tested on its own.
#include "marketday/CompactDeals.h"
#include "marketday/DayTickList.h"
#include "marketday/HeldDeals.h"
#include "marketday/ProductQuote.h"
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TCurrentHQ.h"

#include <cstdint>
#include <vector>

namespace nuvela {

class TickChartData {
public:
    static constexpr int32_t kShowCount = 190;  // ticks shown after a load
    static constexpr int32_t kZoomStep = 4;     // ticks a zoom step adds or takes at the left
    static constexpr int32_t kMinZoomWidth = 12;  // a window this narrow is not narrowed further

    // Over the window. maxVolumeDif is twice the largest tick volume of the window (its
    // first tick, whose predecessor lies outside, not counted), so the tallest bar reaches
    // half the volume area. basePrice is the middle of the price range; 0 without ticks.
    struct Scale {
        int64_t minPrice = 0;
        int64_t maxPrice = 0;
        int64_t basePrice = 0;
        int64_t maxVolumeDif = 0;
        bool operator==(const Scale&) const = default;
    };

    // Forgets the ticks, the window, the scale and the quote (a product change).
    void clear();
    // A later trading day began: no deal is kept, and the day's answer is awaited.
    void startTradingDay();
    // The day's deals were asked (again): the buffer stays until they come, and the deals
    // pushes make meanwhile wait for them.
    void awaitReload();
    bool awaitingDay() const { return mAwaiting; }
    // The day's answer (or the history of the day) has arrived since the last clear.
    bool dayLoaded() const { return mDay.loaded(); }

    // The day's deals of the history answer, `offset` being the index of its first record
    // (see above). An empty answer changes nothing (false).
    bool loadHistory(const std::vector<_tAcceptDailyHQ>& records, int32_t offset);

    // The product's quote after a snapshot (snapshot answer or whole-quote push).
    void noteSnapshot(const _tCurrentHQ& quote);

    // A push of the product as its quote read it, and the quote it left. Returns true when
    // a tick was appended.
    bool applyPush(const ProductQuote::Reading& push, const _tCurrentHQ& quote);

    // Zoom: a positive direction narrows the window by a step at its left (not below
    // kMinZoomWidth), a negative one widens it; the end stays. Pan: one tick to the right
    // (positive) or to the left. Each returns whether the window moved.
    bool zoom(int32_t direction);
    bool pan(int32_t direction);

    const CompactDeals& ticks() const { return mDay.ticks(); }
    int32_t count() const { return static_cast<int32_t>(mDay.size()); }
    bool empty() const { return mDay.size() == 0; }
    int32_t first() const { return mFirst; }
    int32_t end() const { return mEnd; }
    int32_t windowCount() const { return mEnd - mFirst; }
    bool followsNewest() const { return mEnd == count(); }
    const Scale& scale() const { return mScale; }

    // The volume of tick i: its day volume minus the tick before it; 0 for the day's first
    // tick and for a volume that went down.
    int64_t tickVolume(int32_t i) const {
        if (i <= 0 || i >= count()) return 0;
        const auto index = static_cast<std::size_t>(i);
        const int64_t volume = ticks().volumeAt(index) - ticks().volumeAt(index - 1);
        return volume > 0 ? volume : 0;
    }
    int64_t priceOf(int32_t i) const { return ticks().priceAt(static_cast<std::size_t>(i)); }

    bool hasQuote() const { return mHasQuote; }
    const _tCurrentHQ& quote() const { return mQuote._currentHQ(); }
    // The previous close of the kept quote; 0 before a snapshot gave one.
    int64_t previousClose() const { return mHasQuote ? quote().Fore_Close_Price : 0; }

private:
    bool appendTick(const _tAcceptDailyHQ& tick);
    void showNewest();
    void rescale();

    DayTickList mDay;
    int32_t mFirst = 0;
    int32_t mEnd = 0;
    int32_t mWidth = kShowCount;  // the width the window keeps while it follows new ticks
    Scale mScale;
    TCurrentHQ mQuote;  // the last snapshot with the pushes since applied
    bool mHasQuote = false;
    bool mAwaiting = false;
    HeldDeals mHeld;  // deals made while the day's answer is awaited
};

}  // namespace nuvela
