#pragma once
// The one bar composer of the program: the K-line chart and the data-detail table both
// build their longer periods with it from the base bars the server sends (one-minute,
// five-minute and daily bars).
//
// A bar of the longer period gathers a run of neighbouring base bars that fall in the same
// bucket. Buckets are aligned on the wire clock, never counted from the first bar:
//  - minute and hour periods: wire time / bucket length (1900-01-01 00:00 is a bucket start);
//  - weeks run Monday 00:00 to Sunday 23:59:59 (1900-01-01 was a Monday);
//  - months, quarters and years by the wire calendar (year * 12 + month), so a month is
//    never confused with the same month of another year.
// A composed bar takes the open of its first member; the close and open interest of its
// last; the highest high and the lowest low; the sums of volume and turnover (64 bits);
// and as average price the members' mean (64-bit sum / member count, truncated toward
// zero). Its time is chosen by the caller: the chart shows the first member's, the
// data-detail table the last member's. Only neighbours are compared: a bar that comes
// back to an earlier bucket opens a bar of its own. The input is never changed.
//
// Pure functions on values, callable from any thread; no machine time zone.
#include "quote/messages/TKLine.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nuvela {

class BarBucketRule {
public:
    enum class Unit { None, Seconds, Month, Quarter, Year };

    static BarBucketRule none() { return {}; }
    static BarBucketRule seconds(int64_t length) { return {Unit::Seconds, length}; }
    static BarBucketRule week() { return seconds(7 * 86400); }
    static BarBucketRule month() { return {Unit::Month, 0}; }
    static BarBucketRule quarter() { return {Unit::Quarter, 0}; }
    static BarBucketRule year() { return {Unit::Year, 0}; }

    // The rule of a K-line period code of the period catalogue (11 one minute .. 25 one
    // year). The periods the server sends as they are (11, 14, 21) and unknown codes
    // compose nothing.
    static BarBucketRule forPeriod(int32_t klinePeriodType);

    Unit unit() const { return unit_; }
    int64_t length() const { return length_; }  // seconds, for Unit::Seconds
    bool composes() const { return unit_ != Unit::None && (unit_ != Unit::Seconds || length_ > 0); }
    // Bars whose keys are equal belong to the same bucket.
    int64_t keyOf(int64_t wireTime) const;

    bool operator==(const BarBucketRule&) const = default;

private:
    BarBucketRule() = default;
    BarBucketRule(Unit unit, int64_t length) : unit_(unit), length_(length) {}

    Unit unit_ = Unit::None;
    int64_t length_ = 0;
};

class BarComposer {
public:
    enum class BarTime { FirstMember, LastMember };

    BarComposer(BarBucketRule rule, BarTime barTime) : rule_(rule), barTime_(barTime) {}

    const BarBucketRule& rule() const { return rule_; }

    // The composed bars, oldest first. A rule that composes nothing gives the input as it is.
    std::vector<_tKLine> compose(std::span<const _tKLine> bars) const;
    // Index of the first base bar of the newest composed bar (bars.size() when empty).
    std::size_t lastRunStart(std::span<const _tKLine> bars) const;
    // One composed bar from a run of members (at least one).
    _tKLine merge(std::span<const _tKLine> members) const;

private:
    BarBucketRule rule_;
    BarTime barTime_;
};

}  // namespace nuvela
