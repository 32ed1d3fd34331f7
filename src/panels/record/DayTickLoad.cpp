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
    mLookPast.reset();
    mCapSettled = false;
    mNewestEndMet = false;
    mLooksPastTheEnd = 0;
    mBeginIndex = 0;
    mRepeats = 0;
    mDay.clear();
    mWaiting.clear();
}

DayTickLoad::Window DayTickLoad::window() const {
    const int32_t items = mLookPast.value_or(mWindowItems);
    return {static_cast<int32_t>(mBeginIndex + 1), static_cast<int32_t>(mBeginIndex + items)};
}

DayTickLoad::Next DayTickLoad::fail() {
    reset();
    mState = State::Failed;
    return Next::Failed;
}

// A failure says nothing about what follows, wherever it comes.
DayTickLoad::Next DayTickLoad::takeFailure() {
    if (mState != State::Loading) return Next::Ignored;
    return fail();
}

DayTickLoad::Next DayTickLoad::takeStrayPage() {
    if (mState != State::Loading) return Next::Ignored;
    if (++mRepeats > kRepeatsPerPage) return fail();
    return Next::AskPage;
}

// A page of the day that does not start where it was asked cannot be placed. After a short
// page, one that holds no deal beyond the day's newest says that nothing follows, as an
// empty one does (a server that answers past its newest item with its last page); one that
// shows later deals is asked again.
DayTickLoad::Next DayTickLoad::takePageFromElsewhere(const std::vector<_tAcceptDailyHQ>& deals) {
    if (mState != State::Loading) return Next::Ignored;
    const int64_t newest = newestVolume();
    const bool later = std::any_of(deals.begin(), deals.end(),
                                   [newest](const _tAcceptDailyHQ& deal) { return deal.acceptVol > newest; });
    if (mAfterShortPage && !later) return complete();
    return takeStrayPage();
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
    if (static_cast<int64_t>(offset) != mBeginIndex + 1) return takePageFromElsewhere(deals);
    mRepeats = 0;
    const Window asked = window();
    const bool lookedPast = mLookPast.has_value();
    mLookPast.reset();
    const int64_t volumeBefore = newestVolume();
    mDay.appendPage(deals);
    if (reachesPushes()) return complete();
    // The cursor moves by the window asked, never by the records received: a page that
    // holds some records twice must not skip the items after it.
    const int32_t windowItems = asked.end - asked.begin + 1;
    if (distinctRecords(deals) >= static_cast<std::size_t>(windowItems)) {
        if (lookedPast) learnCap(windowItems);
        mBeginIndex = asked.end;
        mAfterShortPage = false;
        mNewestEndMet = false;
        mLooksPastTheEnd = 0;
        return Next::AskPage;
    }
    if (deals.empty() || (mAfterShortPage && newestVolume() <= volumeBefore)) return complete();
    const auto items = static_cast<int64_t>(itemsOf(deals));
    mAfterShortPage = true;
    return takeShortPage(offset + items - 1, asked, lookedPast);
}

// Fewer items than the window asked, the last of them `lastItem`: the items after it are
// asked next. Short by its end item only, the server held the window but that item (it
// counts the end exclusively) and the day goes on; short by more, the page met the day's
// newest end, or the server sent only the window's first items: a look past it tells.
DayTickLoad::Next DayTickLoad::takeShortPage(int64_t lastItem, const Window& asked, bool lookedPast) {
    const int64_t items = lastItem - mBeginIndex;
    mBeginIndex = lastItem;
    if (asked.end - lastItem <= 1) {
        if (lookedPast) learnCap(asked.end - asked.begin + 1);
        mNewestEndMet = false;
        mLooksPastTheEnd = 0;
        return Next::AskPage;
    }
    if (lookedPast) {
        // Fewer than the page before held: the server sends what it holds, and that page
        // met the day's newest end. This page holds deals made since.
        mCapSettled = true;
        mNewestEndMet = true;
    }
    if (!mCapSettled) {
        mLookPast = static_cast<int32_t>(items);
        return Next::AskPage;
    }
    if (mNewestEndMet && ++mLooksPastTheEnd >= kLooksPastTheEnd) return complete();
    mNewestEndMet = true;
    return Next::AskPage;
}

// A look past a short page came back holding its window (or all of it but its end item):
// the server held more than it sent, and sends no more than this at a time.
void DayTickLoad::learnCap(int32_t items) {
    mWindowItems = std::max<int32_t>(items, 1);
    mCapSettled = true;
}

// The deals pushed while loading join behind the day once the day reaches the oldest of
// them waiting. The newest deal alone does not show it: it may be a later deal sent again
// at the end of a page, which the next page would drop.
bool DayTickLoad::reachesPushes() const {
    const std::optional<_tAcceptDailyHQ> oldest = mWaiting.oldest();
    const CompactDeals& deals = mDay.ticks();
    return oldest && deals.size() >= 2 && deals.volumeAt(deals.size() - 2) >= oldest->acceptVol;
}

int64_t DayTickLoad::newestVolume() const { return mDay.ticks().empty() ? -1 : mDay.ticks().back().acceptVol; }

DayTickLoad::Next DayTickLoad::complete() {
    mAfterShortPage = false;
    mLookPast.reset();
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
