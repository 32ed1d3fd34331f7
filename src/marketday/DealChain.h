#pragma once
// Picks, from records of the day's deals in the order a server sent them, the deals to
// keep: the longest run in which the cumulative day volume rises strictly and the time
// never goes back. A record that breaks the run (a repeat, one that goes back in time or
// volume, a later deal sent again ahead of its place) is left out by itself, however
// early it stands: the records after it are measured against each other, never against it
// alone. Of several runs of the same length the one holding the earlier records is kept,
// so a clean list is kept whole and a deal that adds no volume to the one before it goes.
//
// The run is found by time first, then by volume among those records; each step is the
// classic longest-rising-subsequence search, so a page of n records costs O(n log n)
// whatever a server puts in it.
#include "quote/messages/TAcceptDailyHQ.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace nuvela {

class DealChain {
public:
    // The newest deal kept before the records: every pick lies above it in volume and not
    // before it in time. Without one, a pick only needs some day volume.
    static std::vector<std::size_t> pick(std::span<const _tAcceptDailyHQ> records,
                                         const std::optional<_tAcceptDailyHQ>& after);
};

}  // namespace nuvela
