// Dating the pushes of a chart from its snapshot and its earlier pushes.
#include "charts/record/PushClock.h"

#include "panels/record/PushStamp.h"

#include <algorithm>

namespace nuvela {

void PushClock::reset() {
    snapshot_.reset();
    lastPush_.reset();
}

void PushClock::noteSnapshot(int64_t updateTime) { snapshot_ = updateTime; }

bool PushClock::noteSnapshots(const std::vector<TCurrentHQ>& records, int64_t codeIndex) {
    bool found = false;
    for (const TCurrentHQ& record : records) {
        if (record._currentHQ().CodeIndex != codeIndex) continue;
        noteSnapshot(record._currentHQ().UpdateTime);
        found = true;
    }
    return found;
}

int64_t PushClock::reference() const {
    if (snapshot_ && lastPush_) return std::max(*snapshot_, *lastPush_);
    if (snapshot_) return *snapshot_;
    return lastPush_.value_or(0);
}

std::optional<int64_t> PushClock::stamp(int32_t hour, int32_t minute, int32_t second) {
    const std::optional<int64_t> time = stampAgainst(reference(), hour, minute, second);
    if (time && (!lastPush_ || *time > *lastPush_)) lastPush_ = time;
    return time;
}

std::optional<int64_t> PushClock::stampAgainst(int64_t reference, int32_t hour, int32_t minute, int32_t second) {
    // The same midnight rule as the quote panels beside the chart, so both date a push alike.
    return PushStamp::stamp(reference, hour, minute, second);
}

}  // namespace nuvela
