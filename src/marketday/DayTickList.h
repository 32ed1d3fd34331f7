#pragma once
// The day's deals of a product, oldest first, as every page takes them from a day-tick
// answer (the tick table, the tick chart, the per-price and statistics pages, the
// data-detail page's tick tab), so that pages never disagree on the deals of one answer:
// the cumulative day volume rises strictly along the list (a deal that does not add volume
// is no deal), the deals of a history answer never go back in time, and the reference
// record that opens the day's series is held apart.
//
// The reference record is item 0 of the day: its price is the previous close, its open
// interest the previous day's, and it carries no day volume, as no deal does. An answer
// from item 0 holds it, and it is known by what it carries wherever the server put it: a
// deal re-sent ahead of it is a deal like the others (the chain below drops it), never the
// previous close.
//
// A history answer comes as pages. The records of a page are not trusted one by one
// against the newest deal kept: a server may send a record twice, out of place, or a later
// deal again ahead of its place. Of each page the longest run of records that rise in
// volume and time is kept (DealChain), so one bad record drops only itself and never the
// records after it. The deals of the latest page are looked at again with the next page: a
// later deal sent again at the end of one page falls out when the next page's records all
// lie below it. A page that rises on from the newest deal kept, as nearly every page does,
// is known in one pass and taken as it stands.
//
// A deal made from a push is appended and checked against the newest kept deal only, so
// a push costs the same at the end of a long day as at its start. The deals are held
// compactly (CompactDeals).
#include "marketday/CompactDeals.h"
#include "marketday/HeldDeals.h"
#include "quote/messages/TAcceptDailyHQ.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace nuvela {

class DayTickList {
public:
    static constexpr std::size_t kPushRoom = 4096;  // deals a fresh list takes without growing

    // Takes a history answer of the day's deals whose first record is item `offset` of the
    // series: an answer from item 0 holds the reference record (see above), which is no
    // deal. A last deal priced 0 is a record the server had not finished and is dropped.
    void load(const std::vector<_tAcceptDailyHQ>& records, int32_t offset);
    // Takes the next page of the day's deals (no reference record in it), behind those
    // kept. The deals of the page before may be revised (see above).
    void appendPage(std::span<const _tAcceptDailyHQ> records);
    // Appends a deal; false (and nothing kept) when it adds no volume. The deals before
    // it are final.
    bool append(const _tAcceptDailyHQ& tick);
    // The deals pushes made while the answer just loaded was awaited join behind it, those
    // that add volume over it (HeldDeals). When more were made than could wait and the
    // answer does not cover those dropped, the day has a gap: the list is cleared (no day
    // loaded) and false returned. `held` is emptied either way.
    bool joinHeld(HeldDeals& held);
    void clear();

    // The day's series has arrived (even when it held no deal yet).
    bool loaded() const { return mLoaded; }
    const CompactDeals& ticks() const { return mTicks; }
    std::size_t size() const { return mTicks.size(); }
    const std::optional<_tAcceptDailyHQ>& referenceRecord() const { return mReference; }

private:
    // Takes the reference record out of an answer from item 0.
    void takeReferenceRecord(std::span<const _tAcceptDailyHQ>& answer);
    // Appends a page that rises on from the newest deal; false, and nothing appended, when
    // it does not.
    bool appendRising(std::span<const _tAcceptDailyHQ> records);
    bool addsVolume(const _tAcceptDailyHQ& tick) const;

    bool mLoaded = false;
    std::optional<_tAcceptDailyHQ> mReference;
    CompactDeals mTicks;
    std::size_t mPageStart = 0;  // the first deal of the latest page; those before are final
};

}  // namespace nuvela
