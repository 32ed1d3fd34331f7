#pragma once
// The deals made from pushes while the day's deals are awaited, to join behind the day's
// answer. Only a bounded number is held: when the answer is lost (a flood, a dropped
// exchange) the pushes would otherwise pile up without end. Past the bound the held deals
// are dropped and only the volume they reached is remembered; an answer whose newest deal
// does not reach that volume misses deals that can no longer be filled in, and the day has
// to be loaded again.
#include "panels/record/DayTickList.h"
#include "quote/messages/TAcceptDailyHQ.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nuvela {

class HeldDeals {
public:
    // As many as a freshly loaded day takes without growing.
    static constexpr std::size_t kCap = DayTickList::kPushRoom;

    explicit HeldDeals(std::size_t cap = kCap) : mCap(cap) {}

    // Holds a deal that adds volume to the newest held one.
    void hold(const _tAcceptDailyHQ& deal);
    // Appends the held deals to a day just loaded from the answer and forgets them. False
    // when deals were dropped that the answer does not cover: the day then has a gap.
    bool joinBehind(DayTickList& day);
    void clear();

    std::size_t size() const { return mDeals.size(); }
    bool dropped() const { return mDroppedThrough > 0; }

private:
    std::size_t mCap;
    std::vector<_tAcceptDailyHQ> mDeals;
    int64_t mDroppedThrough = 0;  // the day volume the dropped deals reached
};

}  // namespace nuvela
