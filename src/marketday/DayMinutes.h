#pragma once
// The day's minutes of a minute-records answer as every page takes them (the intraday
// chart and the data-detail page's minute tab), so that both show the same minutes
// whatever the server repeated.
//
// A minute record holds the product's state at the minute's end: its price, the day's
// volume and open interest then. The answer's records are put in time order, and of the
// records of one minute the later in the answer stays (a server may send a minute twice,
// or the day's first minutes again after its newest one).
//
// The reference record that opens the day's series (item 0) carries the previous close and
// the previous day's open interest, and no day volume: it is known by what it carries,
// wherever the server put it, as the first record of an answer from item 0 without day
// volume (a minute carries none only while nothing has traded, and such minutes follow
// it). It is no minute of the day, nor is any copy of it the server sent.
//
// No Qt, one thread.
#include "quote/messages/TAcceptMinHQ.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nuvela {

class DayMinutes {
public:
    // An answer whose first record is item `offset` of the day's series: an answer from item
    // 0 holds the reference record.
    static DayMinutes of(std::span<const _tAcceptMinHQ> records, int32_t offset);

    // The reference record, when the answer held it.
    const std::optional<_tAcceptMinHQ>& referenceRecord() const { return mReference; }
    // The day's minutes, oldest first, one per minute.
    const std::vector<_tAcceptMinHQ>& minutes() const { return mMinutes; }

private:
    std::optional<_tAcceptMinHQ> mReference;
    std::vector<_tAcceptMinHQ> mMinutes;
};

}  // namespace nuvela
