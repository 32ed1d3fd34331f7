#pragma once
// The clock that stamps a chart's pushes. A push carries only a time of day; its date
// comes from the chart's reference: the later of the last snapshot's UpdateTime and the
// last push this clock stamped. The push takes the reference's date at its own
// hour:minute:second, and when that lands more than an hour before the reference the
// clock has rolled past midnight, so the push belongs to the next day. Integer arithmetic
// on the wire clock only; the machine's time zone plays no part.
//
// A snapshot is the reply to the snapshot request or a whole-quote push (opcode 101)
// carrying the chart's product: both go through noteSnapshot / noteSnapshots.
#include "panels/record/PushStamp.h"
#include "quote/messages/TCurrentHQ.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class PushClock {
public:
    // A push more than this before the reference is taken as the next day's.
    static constexpr int64_t kRolloverSlack = PushStamp::kMidnightSlack;

    // Forgets the snapshot and the pushes (a product change).
    void reset();

    // A snapshot of the chart's product with this UpdateTime.
    void noteSnapshot(int64_t updateTime);
    // The records of a snapshot reply or a whole-quote push: the last record of the
    // product `codeIndex` counts as a snapshot. Returns whether one was there.
    bool noteSnapshots(const std::vector<TCurrentHQ>& records, int64_t codeIndex);

    bool hasSnapshot() const { return snapshot_.has_value(); }
    // The later of the snapshot's UpdateTime and the last stamped push; 0 before either.
    int64_t reference() const;

    // Stamps a push of this time of day against the reference and makes it the last
    // stamped push when it is later: a push that comes out earlier is dated but never
    // pulls the reference back. A time of day outside 00:00:00..23:59:59 (a damaged
    // frame) stamps nothing and leaves the clock as it was.
    std::optional<int64_t> stamp(int32_t hour, int32_t minute, int32_t second);

    // The stamp alone: the reference's date at hour:minute:second, one day later when that
    // is more than an hour before the reference. None for an invalid time of day.
    static std::optional<int64_t> stampAgainst(int64_t reference, int32_t hour, int32_t minute, int32_t second);

private:
    std::optional<int64_t> snapshot_;
    std::optional<int64_t> lastPush_;
};

}  // namespace nuvela
