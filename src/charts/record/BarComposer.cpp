/*
 * Turns wire times into bucket keys and folds each run of neighbouring bars with equal keys into
 * one bar. compose walks the bars forwards and hands each finished run to merge, while
 * lastRunStart walks back from the end to find where the newest run begins. Both take their keys
 * from the same rule, so they agree on the run's bounds.
 */
#include "charts/record/BarComposer.h"

#include "marketday/WireClock.h"
#include "platform/FloorDivision.h"

#include <algorithm>

namespace nuvela {

namespace {

// The month counts from 0, so that a division by 3 falls on quarter bounds: January to March 2024
// give 24288 to 24290, all 8096 after the division, and April gives 8097.
int64_t monthNumber(int64_t wireTime) {
    const WireClock::Date date = WireClock::dateOfDay(WireClock::dayOf(wireTime));
    return int64_t{date.year} * 12 + (date.month - 1);
}

// The keys of a series in time order. A calendar bucket spans whole days: once its key is
// known, the days up to its end take the same key without reading the calendar again.
class BucketKeys {
public:
    explicit BucketKeys(const BarBucketRule& rule) : rule_(rule) {}

    int64_t operator()(int64_t wireTime) {
        // These keys can change within a day, so they must not go through the day range kept
        // below.
        if (rule_.unit() == BarBucketRule::Unit::Seconds || rule_.unit() == BarBucketRule::Unit::None)
            return rule_.keyOf(wireTime);
        const int64_t day = WireClock::dayOf(wireTime);
        // A day before the range misses too, so a time that steps back gets its own key.
        if (day >= fromDay_ && day < toDay_) return key_;
        const WireClock::Date date = WireClock::dateOfDay(day);
        int32_t firstMonth = date.month;
        int32_t months = 1;
        if (rule_.unit() == BarBucketRule::Unit::Quarter) {
            // May gives (5 - 1) / 3 * 3 + 1 = 4, the quarter from April.
            firstMonth = (date.month - 1) / 3 * 3 + 1;
            months = 3;
        } else if (rule_.unit() == BarBucketRule::Unit::Year) {
            firstMonth = 1;
            months = 12;
        }
        const int32_t nextMonth = firstMonth + months;
        fromDay_ = WireClock::dayOfDate(date.year, firstMonth, 1);
        // The first day past the bucket. A quarter from October has nextMonth 13, which becomes
        // January of the next year.
        toDay_ = nextMonth > 12 ? WireClock::dayOfDate(date.year + 1, nextMonth - 12, 1)
                                : WireClock::dayOfDate(date.year, nextMonth, 1);
        key_ = rule_.keyOf(wireTime);
        return key_;
    }

private:
    // A reference: the rule must outlive this object.
    const BarBucketRule& rule_;
    int64_t fromDay_ = 0;
    int64_t toDay_ = 0;  // empty range: the first call reads the calendar
    int64_t key_ = 0;
};

}  // namespace

BarBucketRule BarBucketRule::forPeriod(int32_t klinePeriodType) {
    switch (klinePeriodType) {
        case 12: return seconds(120);
        case 13: return seconds(180);
        case 15: return seconds(600);
        case 16: return seconds(900);
        case 17: return seconds(1800);
        case 18: return seconds(3600);
        case 19: return seconds(7200);
        case 20: return seconds(10800);
        case 22: return week();
        case 23: return month();
        case 24: return quarter();
        case 25: return year();
        default: return none();
    }
}

int64_t BarBucketRule::keyOf(int64_t wireTime) const {
    switch (unit_) {
        // A length of zero or less would have no valid division; each distinct time is then its
        // own key.
        case Unit::Seconds: return length_ > 0 ? floorDiv(wireTime, length_) : wireTime;
        case Unit::Month: return monthNumber(wireTime);
        case Unit::Quarter: return floorDiv(monthNumber(wireTime), 3);
        case Unit::Year: return WireClock::dateOfDay(WireClock::dayOf(wireTime)).year;
        case Unit::None: break;
    }
    return wireTime;
}

_tKLine BarComposer::merge(std::span<const _tKLine> members) const {
    // Needs at least one member. The open, and whatever else is not set below, stays the first
    // member's.
    _tKLine bar = members.front();
    int64_t averageSum = bar.avPrice;
    for (const _tKLine& member : members.subspan(1)) {
        bar.closePrice = member.closePrice;
        bar.holdVol = member.holdVol;
        bar.highPrice = std::max(bar.highPrice, member.highPrice);
        bar.lowPrice = std::min(bar.lowPrice, member.lowPrice);
        bar.acceptVol += member.acceptVol;
        bar.acceptMoney += member.acceptMoney;
        averageSum += member.avPrice;
    }
    // The count is cast to signed because an unsigned divisor would turn a negative sum into a
    // huge number.
    bar.avPrice = averageSum / static_cast<int64_t>(members.size());
    if (barTime_ == BarTime::LastMember) bar.time = members.back().time;
    return bar;
}

std::vector<_tKLine> BarComposer::compose(std::span<const _tKLine> bars) const {
    if (!rule_.composes() || bars.empty()) return {bars.begin(), bars.end()};
    std::vector<_tKLine> composed;
    BucketKeys keyOf(rule_);
    std::size_t runStart = 0;
    int64_t runKey = keyOf(bars.front().time);
    // A run is closed only by the first bar with another key, so the last one is added after the
    // loop. Keys 5, 5, 6, 5 give three bars.
    for (std::size_t i = 1; i < bars.size(); ++i) {
        const int64_t key = keyOf(bars[i].time);
        if (key == runKey) continue;
        composed.push_back(merge(bars.subspan(runStart, i - runStart)));
        runStart = i;
        runKey = key;
    }
    composed.push_back(merge(bars.subspan(runStart)));
    return composed;
}

std::size_t BarComposer::lastRunStart(std::span<const _tKLine> bars) const {
    if (bars.empty()) return 0;
    std::size_t start = bars.size() - 1;
    if (!rule_.composes()) return start;
    // Keys 7, 7, 8, 8, 8 give index 2.
    const int64_t key = rule_.keyOf(bars.back().time);
    while (start > 0 && rule_.keyOf(bars[start - 1].time) == key) --start;
    return start;
}

}  // namespace nuvela
