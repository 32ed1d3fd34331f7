#pragma once
// The deals made from pushes while a page awaits the day's answer (after a new trading day
// began, or after the connection came back), to join behind that answer: one limit for
// every page that lists or counts deals.
//
// Only a bounded number is held: when the answer is lost (a flood, a dropped exchange) the
// pushes would otherwise pile up without end. Past the bound the held deals are dropped and
// only the volume they reached is remembered; an answer whose newest deal does not reach
// that volume misses deals that can no longer be filled in, and the day has to be loaded
// again. A held deal joins behind the answer only when it adds volume over the answer's
// newest deal, so a push that raced the answer is counted once, and the volume that traded
// while the page did not see it never becomes one deal.
#include "quote/messages/TAcceptDailyHQ.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class HeldDeals {
public:
    // As many as a freshly loaded day takes without growing.
    static constexpr std::size_t kCap = 4096;

    explicit HeldDeals(std::size_t cap = kCap) : mCap(cap) {}

    // Holds a deal that adds volume to the newest held one.
    void hold(const _tAcceptDailyHQ& deal);
    // The newest and the oldest deal held; none when none is.
    std::optional<_tAcceptDailyHQ> newest() const {
        return mDeals.empty() ? std::nullopt : std::optional<_tAcceptDailyHQ>(mDeals.back());
    }
    std::optional<_tAcceptDailyHQ> oldest() const {
        return mDeals.empty() ? std::nullopt : std::optional<_tAcceptDailyHQ>(mDeals.front());
    }

    // What joins behind an answer whose newest deal reached `answeredVolume`: the held
    // deals that add volume over it, oldest first; `whole` is false when deals were dropped
    // that the answer does not cover (the day then has a gap). Forgets what it held.
    struct Behind {
        bool whole = true;
        std::vector<_tAcceptDailyHQ> deals;
    };
    Behind takeBehind(int64_t answeredVolume);
    void clear();

    std::size_t size() const { return mDeals.size(); }
    std::size_t cap() const { return mCap; }
    bool dropped() const { return mDroppedThrough > 0; }

private:
    std::size_t mCap;
    std::vector<_tAcceptDailyHQ> mDeals;
    int64_t mDroppedThrough = 0;  // the day volume the dropped deals reached
};

}  // namespace nuvela
