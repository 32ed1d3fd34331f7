/*
 * Builds the day's deal list from a history answer and later pushes; both go through append(), so
 * one volume test governs them.
 */
#include "panels/record/DayTickList.h"

namespace nuvela {

void DayTickList::load(const std::vector<_tAcceptDailyHQ>& records, int32_t offset) {
    clear();
    mLoaded = true;
    auto first = records.begin();
    // Taken before the zero-price test, so a lone reference record is not dropped as an unfinished
    // deal.
    if (offset == 0 && first != records.end()) mReference = *first++;
    auto end = records.end();
    if (first != end && (end - 1)->newPrice == 0) --end;
    // Room for the pushes that follow, allocated now rather than on the first of them.
    mTicks.reserve(static_cast<std::size_t>(end - first) + kPushRoom);
    for (auto it = first; it != end; ++it) append(*it);
}

bool DayTickList::addsVolume(const _tAcceptDailyHQ& tick) const {
    // An empty list counts as volume 0: from 0, 100, 100, 130 the second and fourth stay.
    const int64_t last = mTicks.empty() ? 0 : mTicks.back().acceptVol;
    return tick.acceptVol - last > 0;
}

bool DayTickList::append(const _tAcceptDailyHQ& tick) {
    if (!addsVolume(tick)) return false;
    mTicks.push_back(tick);
    return true;
}

void DayTickList::clear() {
    mLoaded = false;
    mReference.reset();
    mTicks.clear();
}

}  // namespace nuvela
