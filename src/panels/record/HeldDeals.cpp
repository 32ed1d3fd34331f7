/*
 * Keeps waiting deals in strictly rising volume and hands them over once, behind the day's answer.
 */
#include "panels/record/HeldDeals.h"

namespace nuvela {

void HeldDeals::hold(const _tAcceptDailyHQ& deal) {
    const int64_t newest = mDeals.empty() ? mDroppedThrough : mDeals.back().acceptVol;
    if (deal.acceptVol <= newest) return;
    if (mDeals.size() >= mCap) {
        // With a cap of 2 and volumes 10 and 20 held, 30 leaves only itself, and the answer must
        // then reach 20.
        mDroppedThrough = mDeals.back().acceptVol;
        mDeals.clear();
    }
    mDeals.push_back(deal);
}

bool HeldDeals::joinBehind(DayTickList& day) {
    const int64_t answered = day.ticks().empty() ? 0 : day.ticks().back().acceptVol;
    const bool whole = answered >= mDroppedThrough;
    if (whole) {
        for (const _tAcceptDailyHQ& deal : mDeals) day.append(deal);
    }
    clear();
    return whole;
}

void HeldDeals::clear() {
    mDeals.clear();
    mDeals.shrink_to_fit();
    mDroppedThrough = 0;
}

}  // namespace nuvela
