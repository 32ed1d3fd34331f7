// The bar composer shared by the K-line chart and the data-detail table: buckets aligned on
// the wire clock for every period of the catalogue, how the members of a bucket merge, and
// the bar time the caller chooses. Wire-clock arithmetic, so the same under any TZ.
#include "charts/record/BarComposer.h"

#include "support/WireTimes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvela {
namespace {

using testing_wire::text;
using testing_wire::wire;

struct Ymdhm {
    int32_t y, mo, d, h, mi;
};

// Bar i carries the volume 1 + i, so a composed volume tells which bars went into it. For four
// bars the list 1, 5, 4 can only mean the first alone, then 2 + 3, then the last alone.
std::vector<_tKLine> barsAt(const std::vector<Ymdhm>& times) {
    std::vector<_tKLine> bars;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const auto n = static_cast<int64_t>(i);
        const Ymdhm& t = times[i];
        bars.push_back(_tKLine{wire(t.y, t.mo, t.d, t.h, t.mi), 100 + n, 110 + n, 90 + n, 105 + n, 1000 + n, 1 + n,
                               100 + n, 100 + n, n});
    }
    return bars;
}

// Comparing the times as text makes a failed case print dates and hours instead of bare numbers.
std::vector<std::string> timeTexts(const std::vector<_tKLine>& bars) {
    std::vector<std::string> texts;
    for (const _tKLine& bar : bars) texts.push_back(text(bar.time));
    return texts;
}

// The lists composed and volumes run in parallel, one entry for each expected bar, so a new case
// must keep them the same length. The times show where a bucket is cut and the volumes which
// inputs fell into it.
struct PeriodCase {
    const char* name;
    int32_t period;                      // K-line period code
    std::vector<Ymdhm> input;
    std::vector<std::string> composed;   // the time of each composed bar: its first member's
    std::vector<int64_t> volumes;        // the summed volume of each composed bar
};

// Inputs with bars on both sides of every boundary. A bucket counted from its first bar
// would put the first two bars of each case together.
const PeriodCase kPeriodCases[] = {
    {"2 minutes start on even minutes", 12,
     {{2026, 3, 2, 10, 1}, {2026, 3, 2, 10, 2}, {2026, 3, 2, 10, 3}, {2026, 3, 2, 10, 4}},
     {"2026-03-02 10:01:00", "2026-03-02 10:02:00", "2026-03-02 10:04:00"}, {1, 5, 4}},
    {"2 minutes across midnight", 12,
     {{2026, 3, 2, 23, 58}, {2026, 3, 2, 23, 59}, {2026, 3, 3, 0, 0}, {2026, 3, 3, 0, 1}},
     {"2026-03-02 23:58:00", "2026-03-03 00:00:00"}, {3, 7}},
    {"60 minutes on the hour", 18,
     {{2026, 3, 2, 9, 55}, {2026, 3, 2, 10, 0}, {2026, 3, 2, 10, 55}, {2026, 3, 2, 11, 0}},
     {"2026-03-02 09:55:00", "2026-03-02 10:00:00", "2026-03-02 11:00:00"}, {1, 5, 4}},
    {"3 hours from midnight", 20,
     {{2026, 3, 2, 8, 55}, {2026, 3, 2, 9, 0}, {2026, 3, 2, 11, 55}, {2026, 3, 2, 12, 0}},
     {"2026-03-02 08:55:00", "2026-03-02 09:00:00", "2026-03-02 12:00:00"}, {1, 5, 4}},
    // 2026-03-01 is a Sunday, 2026-03-02 a Monday.
    {"week Monday to Sunday", 22,
     {{2026, 2, 26, 0, 0}, {2026, 3, 1, 0, 0}, {2026, 3, 2, 0, 0}, {2026, 3, 8, 0, 0}, {2026, 3, 9, 0, 0}},
     {"2026-02-26 00:00:00", "2026-03-02 00:00:00", "2026-03-09 00:00:00"}, {3, 7, 5}},
    {"month across a year end", 23,
     {{2025, 12, 30, 0, 0}, {2025, 12, 31, 0, 0}, {2026, 1, 2, 0, 0}, {2026, 1, 30, 0, 0}, {2026, 2, 2, 0, 0}},
     {"2025-12-30 00:00:00", "2026-01-02 00:00:00", "2026-02-02 00:00:00"}, {3, 7, 5}},
    {"the same month of the next year is another bar", 23,
     {{2025, 1, 30, 0, 0}, {2026, 1, 2, 0, 0}},
     {"2025-01-30 00:00:00", "2026-01-02 00:00:00"}, {1, 2}},
    {"quarter", 24,
     {{2026, 1, 5, 0, 0}, {2026, 3, 31, 0, 0}, {2026, 4, 1, 0, 0}, {2026, 6, 30, 0, 0}, {2026, 7, 1, 0, 0},
      {2026, 12, 31, 0, 0}, {2027, 1, 4, 0, 0}},
     {"2026-01-05 00:00:00", "2026-04-01 00:00:00", "2026-07-01 00:00:00", "2026-12-31 00:00:00",
      "2027-01-04 00:00:00"},
     {3, 7, 5, 6, 7}},
    {"year", 25,
     {{2025, 12, 31, 0, 0}, {2026, 1, 2, 0, 0}, {2026, 12, 31, 0, 0}, {2027, 1, 4, 0, 0}},
     {"2025-12-31 00:00:00", "2026-01-02 00:00:00", "2027-01-04 00:00:00"}, {1, 5, 4}},
};

// With FirstMember a composed bar carries the time of its first input, not the start of its
// bucket. In the week case the first bar reads Thursday 2026-02-26, although its week began on the
// Monday before.
TEST(BarComposer, BucketsEveryComposedPeriodOnTheWireClock) {
    for (const PeriodCase& c : kPeriodCases) {
        SCOPED_TRACE(c.name);
        const BarComposer composer(BarBucketRule::forPeriod(c.period), BarComposer::BarTime::FirstMember);
        const auto composed = composer.compose(barsAt(c.input));
        EXPECT_EQ(timeTexts(composed), c.composed);
        std::vector<int64_t> volumes;
        for (const _tKLine& bar : composed) volumes.push_back(bar.acceptVol);
        // The times alone would not notice a later member being lost. Without 10:03 the two-minute
        // case would still show the same three times, but its middle volume would be 2 instead of
        // 5.
        EXPECT_EQ(volumes, c.volumes);
    }
}

// The codes come in no even steps, so the table spells out each one. Codes 11, 14 and 21 have no
// bucket of their own, and neither have 0 and 26, the values tried on either side of the range.
TEST(BarComposer, EveryCatalogueCodeHasItsBucket) {
    struct Expected {
        int32_t period;
        BarBucketRule rule;
    };
    // Spans up to three hours are counted in seconds, for example code 20 as 3 * 3600 = 10800.
    // Week, month, quarter and year have rules of their own, as a month, a quarter or a year has
    // no fixed number of seconds.
    const Expected table[] = {
        {11, BarBucketRule::none()},         {12, BarBucketRule::seconds(120)},  {13, BarBucketRule::seconds(180)},
        {14, BarBucketRule::none()},         {15, BarBucketRule::seconds(600)},  {16, BarBucketRule::seconds(900)},
        {17, BarBucketRule::seconds(1800)},  {18, BarBucketRule::seconds(3600)}, {19, BarBucketRule::seconds(7200)},
        {20, BarBucketRule::seconds(10800)}, {21, BarBucketRule::none()},        {22, BarBucketRule::week()},
        {23, BarBucketRule::month()},        {24, BarBucketRule::quarter()},     {25, BarBucketRule::year()},
        {0, BarBucketRule::none()},          {26, BarBucketRule::none()},
    };
    for (const Expected& e : table) EXPECT_EQ(BarBucketRule::forPeriod(e.period), e.rule) << e.period;
}

TEST(BarComposer, MergesOpenOfFirstCloseOfLastExtremesSumsAndTheMembersMean) {
    const int64_t t = wire(2026, 3, 2, 10, 0);
    // The four bars stand at 10:00 to 10:03, inside one bucket of 300 seconds. The highest 70 and
    // the lowest 30 both sit in the second bar, so taking them from the first or last bar would
    // fail. The two large columns add up to 2 * 4294967295 + 2 = 8589934592, which needs more than
    // 32 bits.
    const std::vector<_tKLine> bars{
        {t, 45, 50, 40, 46, 10, 4294967295, 4294967295, 100, 7},
        {t + 60, 48, 70, 30, 66, 11, 4294967295, 4294967295, 100, 8},
        {t + 120, 55, 60, 35, 58, 12, 1, 1, 100, 9},
        {t + 180, 50, 52, 49, 51, 13, 1, 1, 200, 9},
    };
    // 100, 100, 100 and 200 average to 125 (a running pairwise mean would give 150).
    const _tKLine expected{t, 45, 70, 30, 51, 13, 8589934592, 8589934592, 125, 7};
    const BarComposer first(BarBucketRule::seconds(300), BarComposer::BarTime::FirstMember);
    // Comparing with a vector of one element also demands that the bars give a single composed
    // bar. The checks below build on this result, hence the ASSERT.
    ASSERT_EQ(first.compose(bars), std::vector<_tKLine>{expected});

    // The choice of bar time touches the time alone: with LastMember the bar reads 10:03 instead
    // of 10:00 and keeps the other merged values.
    _tKLine lastTimed = expected;
    lastTimed.time = t + 180;
    const BarComposer last(BarBucketRule::seconds(300), BarComposer::BarTime::LastMember);
    EXPECT_EQ(last.compose(bars), std::vector<_tKLine>{lastTimed});

    // The mean of -3 and 0 is -1.5. Truncation gives -1, where rounding down would give -2.
    const std::vector<_tKLine> negative{{t, 0, 0, 0, 0, 0, 0, 0, -3, 0}, {t + 60, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(first.compose(negative).at(0).avPrice, -1) << "the mean truncates toward zero";
}

TEST(BarComposer, UncomposedPeriodsAndEdgesComeBackAsTheyAre) {
    const auto bars = barsAt({{2026, 3, 2, 10, 0}, {2026, 3, 2, 10, 1}, {2026, 3, 2, 10, 2}});
    for (const int32_t period : {11, 14, 21}) {
        const BarComposer composer(BarBucketRule::forPeriod(period), BarComposer::BarTime::FirstMember);
        EXPECT_EQ(composer.compose(bars), bars) << period;
        // Without a bucket a bar is a run by itself, so of three bars the last run begins at index
        // 2.
        EXPECT_EQ(composer.lastRunStart(bars), 2u) << period;
    }
    // The range also passes through 14 and 21, which have no bucket; empty input and a lone bar
    // must behave the same for them.
    for (int32_t period = 12; period <= 25; ++period) {
        const BarComposer composer(BarBucketRule::forPeriod(period), BarComposer::BarTime::FirstMember);
        EXPECT_TRUE(composer.compose({}).empty()) << period;
        // A lone bar comes back equal in all its fields: its sums, extremes and mean are its own
        // values.
        EXPECT_EQ(composer.compose(std::span(bars).first(1)), std::vector<_tKLine>{bars[0]}) << period;
    }
}

// The newest composed bar is rebuilt from its members alone when a push changes the
// newest base bar; its run must start where composition of the whole series starts it.
TEST(BarComposer, TheLastRunStartsWhereTheNewestComposedBarStarts) {
    std::vector<Ymdhm> times;
    // The 47 bars run from 09:00 to 09:46, so the last bucket is left unfinished for these
    // periods. With 2 minutes the last run is 09:46 alone, with 10 minutes it is the seven bars
    // from 09:40, with 30 minutes the seventeen from 09:30.
    for (int32_t minute = 0; minute < 47; ++minute) times.push_back({2026, 3, 2, 9, minute});
    const auto bars = barsAt(times);
    for (const int32_t period : {12, 13, 15, 16, 17}) {
        const BarComposer composer(BarBucketRule::forPeriod(period), BarComposer::BarTime::FirstMember);
        const std::size_t start = composer.lastRunStart(bars);
        const auto all = composer.compose(bars);
        // Merging only the tail must give the same bar as composing the whole series. If
        // lastRunStart and compose cut the series at different places, a rebuilt newest bar would
        // differ from the one it replaces.
        EXPECT_EQ(composer.merge(std::span(bars).subspan(start)), all.back()) << period;
        EXPECT_EQ(text(bars[start].time), text(all.back().time)) << period;
    }
    const BarComposer composer(BarBucketRule::seconds(120), BarComposer::BarTime::FirstMember);
    // An empty series answers 0, which is still a valid start for a subspan of it.
    EXPECT_EQ(composer.lastRunStart({}), 0u);
}

}  // namespace
}  // namespace nuvela
