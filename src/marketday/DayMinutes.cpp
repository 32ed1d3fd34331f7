/*
 * Takes the reference record out of an answer from item 0 first, because the copy that follows
 * drops every record equal to it, and then reduces what is left to one record per minute.
 */
#include "marketday/DayMinutes.h"

#include "marketday/LastPerKey.h"
#include "platform/FloorDivision.h"

#include <algorithm>
#include <iterator>

namespace nuvela {

namespace {

constexpr int64_t kSecondsPerMinute = 60;

bool hasDayVolume(const _tAcceptMinHQ& record) { return record.acceptVol != 0; }

int64_t minuteOf(const _tAcceptMinHQ& record) { return floorDiv(record.time, kSecondsPerMinute); }

}  // namespace

DayMinutes DayMinutes::of(std::span<const _tAcceptMinHQ> records, int32_t offset) {
    DayMinutes day;
    if (offset == 0) {
        const auto reference = std::find_if_not(records.begin(), records.end(), hasDayVolume);
        if (reference != records.end()) day.mReference = *reference;
    }
    std::vector<_tAcceptMinHQ>& minutes = day.mMinutes;
    minutes.reserve(records.size());
    // With no reference set, a record compares unequal to the empty optional, so everything is
    // copied.
    std::copy_if(records.begin(), records.end(), std::back_inserter(minutes),
                 [&day](const _tAcceptMinHQ& record) { return record != day.mReference; });
    // Times 60 and 119 share key 1, while 120 starts key 2.
    keepLastPerKey(minutes, minuteOf);
    return day;
}

}  // namespace nuvela
