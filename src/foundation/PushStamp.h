#pragma once
// The wire time of a pushed change. A push carries only a time of day; its date is the
// date of the newest time its reader holds (a page's clock: its snapshot's update time or
// last push; a quote connection: its last push), except that a time of day more than an
// hour before that time is taken as the next day: a night session rolls past midnight and
// its pushes keep coming after 00:00. The one midnight rule for every reader of pushes.
#include <cstdint>
#include <optional>

namespace nuvela {

class PushStamp {
public:
    static constexpr int64_t kMidnightSlack = 3600;  // seconds a late push may lag

    // `reference` in seconds since 1900-01-01 (exchange wall clock); 0 before any quote.
    // None for a time of day outside 00:00:00..23:59:59 (a damaged frame).
    static std::optional<int64_t> stamp(int64_t reference, int hour, int minute, int second);
};

}  // namespace nuvela
