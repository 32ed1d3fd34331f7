/*
 * Puts a clock time on the reference's day, or 86400 seconds later when that falls more than
 * kMidnightSlack before the reference.
 */
#include "panels/record/PushStamp.h"

#include "foundation/APUtils.h"

namespace nuvela {

int64_t PushStamp::stamp(int64_t reference, int hour, int minute, int second) {
    const int64_t candidate = APUtils::upateTimeSince1900ByHHMMSS(reference, hour, minute, second);
    return candidate < reference - kMidnightSlack ? candidate + 86400 : candidate;
}

}  // namespace nuvela
