/*
 * Holds deals in strictly rising day volume, so the last one is the highest and the first above an
 * answer's volume starts the part that joins.
 */
#include "marketday/HeldDeals.h"

#include <algorithm>

namespace nuvela {

void HeldDeals::hold(const _tAcceptDailyHQ& deal) {
    const int64_t newest = mDeals.empty() ? mDroppedThrough : mDeals.back().acceptVol;
    if (deal.acceptVol <= newest) return;
    if (mDeals.size() >= mCap) {
        mDroppedThrough = mDeals.back().acceptVol;
        mDeals.clear();
    }
    mDeals.push_back(deal);
}

HeldDeals::Behind HeldDeals::takeBehind(int64_t answeredVolume) {
    Behind behind;
    // With deals dropped through volume 9000 and one held at 9005, an answer at 8990 leaves a gap,
    // while one at 9000 takes the held deal.
    behind.whole = answeredVolume >= mDroppedThrough;
    if (behind.whole) {
        const auto first = std::find_if(mDeals.begin(), mDeals.end(),
                                        [answeredVolume](const _tAcceptDailyHQ& deal) { return deal.acceptVol > answeredVolume; });
        behind.deals.assign(first, mDeals.end());
    }
    clear();
    return behind;
}

void HeldDeals::clear() {
    mDeals.clear();
    mDeals.shrink_to_fit();
    mDroppedThrough = 0;
}

}  // namespace nuvela
