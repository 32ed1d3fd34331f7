#include "panels/record/DayTickLoad.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace nuvela {

DayTickLoad::Window DayTickLoad::start() {
    reset();
    mState = State::Loading;
    return window();
}

void DayTickLoad::reset() {
    mState = State::Idle;
    mAfterShortPage = false;
    mWindowItems = kPageSize;
    mBeginIndex = 0;
    mRepeats = 0;
    mDay.clear();
    mWaiting.clear();
}

DayTickLoad::Window DayTickLoad::window() const {
    return {static_cast<int32_t>(mBeginIndex + 1), static_cast<int32_t>(mBeginIndex + mWindowItems)};
}

DayTickLoad::Next DayTickLoad::fail() {
    mState = State::Failed;
    mAfterShortPage = false;
    mBeginIndex = 0;
    mDay.clear();
    mWaiting.clear();
    return Next::Failed;
}

DayTickLoad::Next DayTickLoad::takeFailure() {
    if (mState != State::Loading) return Next::Ignored;
    if (mAfterShortPage) return complete();
    return fail();
}

DayTickLoad::Next DayTickLoad::takeStrayPage() {
    if (mState != State::Loading) return Next::Ignored;
    if (mAfterShortPage) return complete();
    if (++mRepeats > kRepeatsPerPage) return fail();
    return Next::AskPage;
}

// Records a server sent more than once count once: a page is full when it holds as many
// different records as the window asked.
std::size_t DayTickLoad::distinctRecords(const std::vector<_tAcceptDailyHQ>& deals) {
    std::vector<_tAcceptDailyHQ> sorted(deals);
    const auto order = [](const _tAcceptDailyHQ& a, const _tAcceptDailyHQ& b) {
        return std::tie(a.time, a.acceptVol, a.HoldVol, a.newPrice, a.avPriceDif, a.buyPriceDif, a.sellPriceDif,
                        a.buyVol, a.sellVol) < std::tie(b.time, b.acceptVol, b.HoldVol, b.newPrice, b.avPriceDif,
                                                        b.buyPriceDif, b.sellPriceDif, b.buyVol, b.sellVol);
    };
    std::sort(sorted.begin(), sorted.end(), order);
    return static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

// The items a page holds: its different records, but for any later than its last record (a
// deal of later items re-sent ahead of the page is not one of its items).
std::size_t DayTickLoad::itemsOf(const std::vector<_tAcceptDailyHQ>& deals) {
    if (deals.empty()) return 0;
    const int64_t last = deals.back().time;
    std::vector<_tAcceptDailyHQ> own;
    own.reserve(deals.size());
    std::copy_if(deals.begin(), deals.end(), std::back_inserter(own),
                 [last](const _tAcceptDailyHQ& deal) { return deal.time <= last; });
    return distinctRecords(own);
}

DayTickLoad::Next DayTickLoad::takePage(int32_t offset, const std::vector<_tAcceptDailyHQ>& deals) {
    if (mState != State::Loading) return Next::Ignored;
    if (static_cast<int64_t>(offset) != mBeginIndex + 1) return takeStrayPage();
    mRepeats = 0;
    const int64_t volumeBefore = mDay.ticks().empty() ? -1 : mDay.ticks().back().acceptVol;
    mDay.appendPage(deals);
    // The cursor moves by the window asked, never by the records received: a page that
    // holds some records twice must not skip the items after it.
    if (distinctRecords(deals) >= static_cast<std::size_t>(mWindowItems)) {
        mBeginIndex = window().end;
        mAfterShortPage = false;
        return Next::AskPage;
    }
    const bool broughtDeals = !mDay.ticks().empty() && mDay.ticks().back().acceptVol > volumeBefore;
    if (deals.empty() || (mAfterShortPage && !broughtDeals)) return complete();
    // Fewer records than the window: the day's last page, or a server that sends only a
    // window's first items or leaves out its end item. The items after the page are asked
    // too; the day is complete when they hold nothing more. Short by more than its end
    // item, the page shows how many items the server sends at most: no window asks more.
    const auto items = static_cast<int64_t>(itemsOf(deals));
    if (window().end - (offset + items - 1) > 1) mWindowItems = static_cast<int32_t>(std::max<int64_t>(items, 1));
    mBeginIndex += items;
    mAfterShortPage = true;
    return Next::AskPage;
}

DayTickLoad::Next DayTickLoad::complete() {
    mAfterShortPage = false;
    if (!mDay.joinHeld(mWaiting)) return fail();  // deals were dropped that the pages do not hold
    mState = State::Complete;
    return Next::Completed;
}

bool DayTickLoad::addPushed(const _tAcceptDailyHQ& deal) {
    if (mState == State::Complete) return mDay.append(deal);
    if (mState == State::Loading) mWaiting.hold(deal);
    return false;
}

std::optional<_tAcceptDailyHQ> DayTickLoad::newestDeal() const {
    if (mState == State::Loading) return mWaiting.newest();
    if (mDay.ticks().empty()) return std::nullopt;
    return mDay.ticks().back();
}

}  // namespace nuvela
