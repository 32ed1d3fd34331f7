#include "panels/record/DayTickLoad.h"

#include <algorithm>
#include <tuple>

namespace nuvela {

DayTickLoad::Window DayTickLoad::start() {
    reset();
    mState = State::Loading;
    return window();
}

void DayTickLoad::reset() {
    mState = State::Idle;
    mBeginIndex = 0;
    mRepeats = 0;
    mDay.clear();
    mWaiting.clear();
}

DayTickLoad::Window DayTickLoad::window() const {
    return {static_cast<int32_t>(mBeginIndex + 1), static_cast<int32_t>(mBeginIndex + kPageSize)};
}

DayTickLoad::Next DayTickLoad::fail() {
    mState = State::Failed;
    mBeginIndex = 0;
    mDay.clear();
    mWaiting.clear();
    return Next::Failed;
}

DayTickLoad::Next DayTickLoad::takeFailure() {
    if (mState != State::Loading) return Next::Ignored;
    return fail();
}

DayTickLoad::Next DayTickLoad::takeStrayPage() {
    if (mState != State::Loading) return Next::Ignored;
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

DayTickLoad::Next DayTickLoad::takePage(int32_t offset, const std::vector<_tAcceptDailyHQ>& deals) {
    if (mState != State::Loading) return Next::Ignored;
    if (static_cast<int64_t>(offset) != mBeginIndex + 1) return takeStrayPage();
    mRepeats = 0;
    mDay.appendPage(deals);
    // The cursor moves by the window asked, never by the records received: a page that
    // holds some records twice must not skip the items after it.
    if (distinctRecords(deals) >= static_cast<std::size_t>(kPageSize)) {
        mBeginIndex = window().end;
        return Next::AskPage;
    }
    mBeginIndex += static_cast<int64_t>(deals.size());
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
