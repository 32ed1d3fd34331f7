/*
 * Dates a bare time of day by a reference time, moving it past midnight where needed.
 */
#include "foundation/PushStamp.h"

#include "foundation/APUtils.h"

namespace nuvela {

std::optional<int64_t> PushStamp::stamp(int64_t reference, int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    const int64_t candidate = APUtils::upateTimeSince1900ByHHMMSS(reference, hour, minute, second);
    // With reference 23:59:50 and a push at 00:00:05 the candidate lies 86385 seconds back, more
    // than 3600, so a day is added and the result is 15 seconds later.
    return candidate < reference - kMidnightSlack ? candidate + 86400 : candidate;
}

}  // namespace nuvela
