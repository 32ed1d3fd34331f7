#include "panels/record/DayTickLoad.h"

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

DayTickLoad::Next DayTickLoad::takePage(int32_t offset, const std::vector<_tAcceptDailyHQ>& deals) {
    if (mState != State::Loading) return Next::Ignored;
    if (static_cast<int64_t>(offset) != mBeginIndex + 1) return takeStrayPage();
    mRepeats = 0;
    for (const _tAcceptDailyHQ& deal : deals) mDay.append(deal);
    mBeginIndex += static_cast<int64_t>(deals.size());
    if (deals.size() >= static_cast<std::size_t>(kPageSize)) return Next::AskPage;
    mState = State::Complete;
    for (const _tAcceptDailyHQ& deal : mWaiting) mDay.append(deal);
    mWaiting.clear();
    mWaiting.shrink_to_fit();
    return Next::Completed;
}

bool DayTickLoad::addPushed(const _tAcceptDailyHQ& deal) {
    if (mState == State::Complete) return mDay.append(deal);
    if (mState == State::Loading) mWaiting.push_back(deal);
    return false;
}

}  // namespace nuvela
