#pragma once
// The day's deals of the product on the panel, oldest first, kept as the tick table needs
// them: the cumulative day volume rises strictly along the list (a deal that does not add
// volume is no deal and is dropped), and the reference record that opens the day's series
// (its price is the previous close, its open interest the previous day's) is held apart.
//
// A history answer replaces the list; a deal made from a push is appended and checked
// against the newest kept deal only, so a push costs the same at the end of a long day as
// at its start. The deals are held compactly (CompactDeals).
#include "panels/record/CompactDeals.h"
#include "quote/messages/TAcceptDailyHQ.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace nuvela {

class DayTickList {
public:
    static constexpr std::size_t kPushRoom = 4096;  // deals a fresh list takes without growing

    // Takes a history answer of the day's deals whose first record is item `offset` of the
    // series: item 0 is the reference record, not a deal. A last deal priced 0 is a record
    // the server had not finished and is dropped.
    void load(const std::vector<_tAcceptDailyHQ>& records, int32_t offset);
    // Appends a deal; false (and nothing kept) when it adds no volume.
    bool append(const _tAcceptDailyHQ& tick);
    void clear();

    // The day's series has arrived (even when it held no deal yet).
    bool loaded() const { return mLoaded; }
    const CompactDeals& ticks() const { return mTicks; }
    std::size_t size() const { return mTicks.size(); }
    const std::optional<_tAcceptDailyHQ>& referenceRecord() const { return mReference; }

private:
    bool addsVolume(const _tAcceptDailyHQ& tick) const;

    bool mLoaded = false;
    std::optional<_tAcceptDailyHQ> mReference;
    CompactDeals mTicks;
};

}  // namespace nuvela
