// Properties every indicator keeps on generated bars: one value per bar, repeatable, no
// look-ahead, live updates equal to a fresh computation, and no read outside a series.
#include <functional>
#include <gtest/gtest.h>

#include "IndicatorTestSeries.h"
#include <memory>
#include <vector>

#include "BarGenerator.h"
#include "indicators/compute/IndexAVCompute.h"
#include "indicators/compute/IndexBBIBOLLCompute.h"
#include "indicators/compute/IndexBBICompute.h"
#include "indicators/compute/IndexBIASCompute.h"
#include "indicators/compute/IndexBOLLCompute.h"
#include "indicators/compute/IndexCDPCompute.h"
#include "indicators/compute/IndexCloseCompute.h"
#include "indicators/compute/IndexDMACompute.h"
#include "indicators/compute/IndexDMICompute.h"
#include "indicators/compute/IndexENVCompute.h"
#include "indicators/compute/IndexKDJCompute.h"
#include "indicators/compute/IndexKLNACompute.h"
#include "indicators/compute/IndexMACDCompute.h"
#include "indicators/compute/IndexMDICompute.h"
#include "indicators/compute/IndexMIKECompute.h"
#include "indicators/compute/IndexMKLCompute.h"
#include "indicators/compute/IndexOpenCompute.h"
#include "indicators/compute/IndexPBXCompute.h"
#include "indicators/compute/IndexVolCompute.h"
#include "indicators/compute/KlinePaneData.h"

namespace nuvela {
namespace {

using Bars = std::vector<IndicatorBar>;
using Lines = std::vector<std::vector<int32_t>>;

// The parameter of the property tests. It holds a factory because one test often needs several
// independent indicators of the same kind, and because the parameter itself must be copyable.
struct IndicatorKind {
    const char* name;
    std::function<std::unique_ptr<IndicatorCompute>()> make;
    int32_t longestPeriod;  // bars until every line has left its warm-up
    bool linesFollowBars;   // false for a pane that never fills its lines
};

// Builds T with its default parameters, so longestPeriod has to match those defaults.
template <typename T>
IndicatorKind kind(const char* name, int32_t longestPeriod, bool linesFollowBars = true)
{
    return {name, [] { return std::make_unique<T>(); }, longestPeriod, linesFollowBars};
}

// An indicator added here runs through all the property tests below. longestPeriod must lie
// between 1 and 200, since the tests cut that many bars, and one fewer, from the 200-bar history.
// Chained averages add up: DMA needs 50 bars for its long average and 9 more for the ten-value
// average of the difference, so 59.
const std::vector<IndicatorKind>& allIndicators()
{
    static const std::vector<IndicatorKind> kinds{
        kind<IndexAVCompute>("AV", 10),       kind<IndexBBICompute>("BBI", 24),
        kind<IndexBBIBOLLCompute>("BBIBOLL", 33), kind<IndexBIASCompute>("BIAS", 24),
        kind<IndexBOLLCompute>("BOLL", 26),   kind<IndexCDPCompute>("CDP", 2),
        kind<IndexCloseCompute>("Close", 1),  kind<IndexDMACompute>("DMA", 59),
        kind<IndexDMICompute>("DMI", 20),     kind<IndexENVCompute>("ENV", 14),
        kind<IndexKDJCompute>("KDJ", 9),      kind<IndexKLNACompute>("KLNA", 1),
        kind<IndexMACDCompute>("MACD", 26),   kind<IndexMDICompute>("MDI", 14, false),
        kind<IndexMIKECompute>("MIKE", 12),   kind<IndexMKLCompute>("MKL", 30),
        kind<IndexOpenCompute>("Open", 1),    kind<IndexPBXCompute>("PBX", 96),
        kind<IndexVolCompute>("Vol", 1),
    };
    return kinds;
}

using indicator_test::linesOf;

// The cap on the length matters for a kind that leaves its lines empty: its prefix is again an
// empty line and no iterator passes the end.
Lines prefixOf(const Lines& lines, int32_t count)
{
    Lines prefix;
    for (const auto& line : lines)
        prefix.emplace_back(line.begin(), line.begin() + std::min<size_t>(line.size(), static_cast<size_t>(count)));
    return prefix;
}

// The count is not capped here, so it must lie between 0 and bars.size().
Bars firstBars(const Bars& bars, int32_t count)
{
    return Bars(bars.begin(), bars.begin() + count);
}

// The three sizes of generated history, with 0, 1 and 2 implied decimals.
const Bars& history200()
{
    // Generated on first use and then shared by the tests of all indicators. It is const, so no
    // test can change the bars another one relies on.
    static const Bars bars = BarGenerator(200).futures(200, 0);
    return bars;
}
const Bars& history5000()
{
    static const Bars bars = BarGenerator(5000).futures(5000, 1);
    return bars;
}
const Bars& history50000()
{
    static const Bars bars = BarGenerator(50000).futures(50000, 2);
    return bars;
}

class IndicatorProperty : public testing::TestWithParam<IndicatorKind> {
protected:
    // Each call returns a new indicator, so a test can compare one that has a past with one that
    // has none.
    std::unique_ptr<IndicatorCompute> make() const { return GetParam().make(); }
};

TEST_P(IndicatorProperty, EveryLineHoldsOneValuePerBar)
{
    const int32_t N = GetParam().longestPeriod;
    // The sizes cover no bars, the smallest histories, both sides of the point where the longest
    // window fills, and a settled series. For a period of 1, N - 1 is 0, which is still a valid
    // count.
    for (int32_t n : {0, 1, 2, N - 1, N, 200}) {
        const auto indicator = make();
        indicator->calcuIndexValue(firstBars(history200(), n));
        for (int32_t k = 0; k < indicator->seriesCount(); ++k)
            EXPECT_EQ(indicator->series(k).dataCount(), GetParam().linesFollowBars ? n : 0)
                << indicator->seriesLabel(k) << " with " << n << " bars";
    }
}

TEST_P(IndicatorProperty, RecomputingGivesTheSameLines)
{
    // One object computes repeatedly, so running sums, or lines appended to instead of replaced,
    // would show as a difference from the first pass.
    const auto indicator = make();
    indicator->calcuIndexValue(history5000());
    const Lines first = linesOf(*indicator);
    indicator->calcuIndexValue(history5000());
    EXPECT_EQ(linesOf(*indicator), first);
    // And a computation over other bars in between leaves no trace.
    indicator->calcuIndexValue(history200());
    indicator->calcuIndexValue(history5000());
    EXPECT_EQ(linesOf(*indicator), first);
}

TEST_P(IndicatorProperty, APrefixOfTheBarsGivesAPrefixOfTheLines)
{
    const auto full = make();
    full->calcuIndexValue(history5000());
    const Lines all = linesOf(*full);
    // If a value at some bar used a later bar, cutting the history there would change it. The
    // counts include a single bar and a cut one bar before the end.
    for (int32_t count : {1, 77, 2500, 4999}) {
        const auto part = make();
        part->calcuIndexValue(firstBars(history5000(), count));
        EXPECT_EQ(linesOf(*part), prefixOf(all, count)) << count << " bars";
    }
}

// The chart's live path: a history, then bars that open and move until the next opens.
TEST_P(IndicatorProperty, LiveUpdatesEqualAFreshComputation)
{
    // The pane holds the bars and the indicator computes from its records, so each step changes
    // the pane first and the indicator then follows.
    const Bars& target = history200();
    KlinePaneData pane;
    const auto live = make();
    const Bars history = firstBars(target, 120);
    live->addData(history, pane.addData(history, static_cast<int32_t>(history.size())));

    for (size_t i = history.size(); i < target.size(); ++i) {
        IndicatorBar opening = target[i];
        // A bar opens with all four prices equal, so it has no range until the first update moves
        // it.
        opening.highPrice = opening.lowPrice = opening.closePrice = opening.openPrice;
        live->addData(pane.records(), pane.addData({&opening, 1}, 1));
        IndicatorBar moving = opening;
        // An intermediate state that differs from the final bar: the high stops one short of the
        // final high but never below the open, and the close is halfway, so an open of 3500 and a
        // final close of 3510 give 3505. The low stays at the open.
        moving.highPrice = std::max(opening.openPrice, target[i].highPrice - 1);
        moving.closePrice = (opening.openPrice + target[i].closePrice) / 2;
        pane.updateLastData(moving);
        live->updateLastData(pane.records());
        // The same bar is replaced a second time. An indicator that built on its previous value
        // for this bar, rather than on the bar before, would keep a trace of the halfway prices.
        pane.updateLastData(target[i]);
        live->updateLastData(pane.records());
        // A fresh computation covers all bars so far, so it is made at indices 120, 140, 160, 180
        // and the last one. A lasting error still shows at the next comparison.
        if (i % 20 == 0 || i + 1 == target.size()) {
            const auto fresh = make();
            fresh->calcuIndexValue(pane.records());
            ASSERT_EQ(linesOf(*live), linesOf(*fresh)) << "after bar " << i;
        }
    }
}

TEST_P(IndicatorProperty, AppendingABlockAndReloadingEqualAFreshComputation)
{
    const Bars& bars = history5000();
    const auto live = make();
    live->calcuIndexValue(firstBars(bars, 3000));
    // addData takes the full set of bars plus the number that were there before, not just the new
    // block. Here 2000 bars are new.
    live->addData(bars, 3000);
    const auto fresh = make();
    fresh->calcuIndexValue(bars);
    EXPECT_EQ(linesOf(*live), linesOf(*fresh));

    // A pane that never computed takes whatever old count it is told as a full history.
    const auto late = make();
    // Relying on the count alone would leave the first 4990 values uncomputed.
    late->addData(bars, 4990);
    EXPECT_EQ(linesOf(*late), linesOf(*fresh));

    // Another product: the chart clears its bars and loads a new history.
    const Bars other = BarGenerator(77).futures(300, 2);
    // An old count of 0 means a reload: the 5000 values of the earlier bars must give way to 300
    // new ones.
    live->addData(other, 0);
    fresh->calcuIndexValue(other);
    EXPECT_EQ(linesOf(*live), linesOf(*fresh));

    // Updating a pane without bars recomputes to empty lines.
    live->updateLastData(Bars{});
    for (int32_t k = 0; k < live->seriesCount(); ++k)
        EXPECT_EQ(live->series(k).dataCount(), 0);
}

TEST_P(IndicatorProperty, ANormalPassReadsNoSeriesOutsideItsRange)
{
    const Bars& bars = history5000();
    KlinePaneData pane;
    const auto indicator = make();
    // The counter is static and shared by all series in the process, so it is cleared right before
    // the measured calls; reads by earlier tests would otherwise be counted here.
    NSIntArray::resetOutOfRangeReads();
    // A view into the shared history, not a copy. It stays valid because that vector lives until
    // the program ends.
    const auto history = std::span(bars).first(4900);
    indicator->addData(history, pane.addData(history, static_cast<int32_t>(history.size())));
    // Twenty bars arrive one at a time, each appended and then updated, so both incremental paths
    // are measured as well as the initial load.
    for (size_t i = history.size(); i < history.size() + 20; ++i) {
        indicator->addData(pane.records(), pane.addData({&bars[i], 1}, 1));
        pane.updateLastData(bars[i]);
        indicator->updateLastData(pane.records());
    }
    // The visible range is read from the pane after its first index has been clamped; valueRange
    // is then asked for just those bars.
    pane.clampFirstIndex();
    const ValueRange range = indicator->valueRange(pane.records(), pane.visibleBegin(), pane.visibleEnd());
    // The labels themselves are not checked. The call is here because producing them may read the
    // series, and such reads must stay in range too.
    indicator->labelValues(range, true);
    EXPECT_EQ(NSIntArray::outOfRangeReads(), 0u);
}

INSTANTIATE_TEST_SUITE_P(All, IndicatorProperty, testing::ValuesIn(allIndicators()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarGenerator, IsDeterministicAndHonoursTheDecimals)
{
    const Bars& a = history50000();
    const Bars b = BarGenerator(50000).futures(50000, 2);
    // An assertion that stops the test, because the loop below indexes up to this size.
    ASSERT_EQ(a.size(), 50000u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].closePrice, b[i].closePrice);
        EXPECT_GE(a[i].highPrice, std::max(a[i].openPrice, a[i].closePrice));
        EXPECT_LE(a[i].lowPrice, std::min(a[i].openPrice, a[i].closePrice));
    }
    // Prices are integers scaled by the decimals: with two of them 3500.00 is stored as 350000,
    // while the history without decimals stays in the thousands.
    EXPECT_GT(a[0].closePrice, 100'000);  // 3500.00
    EXPECT_LT(history200()[0].closePrice, 10'000);
    // Different seeds must lead to different prices; otherwise the tests that switch histories
    // would prove nothing.
    EXPECT_NE(BarGenerator(1).futures(50, 0)[49].closePrice, BarGenerator(2).futures(50, 0)[49].closePrice);
}

// ---------------------------------------------------------------------------------------
// A weekly index: prices fit in 32 bits, sums of them do not. The lines stay where the
// prices are instead of wrapping.

const Bars& weekly()
{
    static const Bars bars = BarGenerator(2).weeklyIndex(300);
    return bars;
}

template <typename T>
Lines weeklyLines()
{
    // The lines are returned by value, so they remain usable after this local indicator is gone.
    T indicator;
    indicator.calcuIndexValue(weekly());
    return linesOf(indicator);
}

TEST(WeeklyIndex, TrueRangeSumsExceed32Bits)
{
    // Checks the premise of the tests below: if these sums fitted in 32 bits, the tests could not
    // tell a wide sum from a wrapped one. High minus low is the least the true range can be, so
    // the real 14-bar sums are at least this large.
    int64_t largest = 0;
    for (size_t i = 14; i < weekly().size(); ++i) {
        int64_t sum = 0;
        for (size_t j = i - 13; j <= i; ++j)
            sum += weekly()[j].highPrice - weekly()[j].lowPrice;
        largest = std::max(largest, sum);
    }
    EXPECT_GT(largest, int64_t{INT32_MAX});
}

TEST(WeeklyIndex, DMIStaysAPercentage)
{
    // A wrapped sum could turn negative or shrink the divisor, and either would push a ratio
    // outside 0 to 100.
    const Lines lines = weeklyLines<IndexDMICompute>();
    for (const auto& line : lines)
        for (int32_t v : line)
            ASSERT_TRUE(v >= 0 && v <= 100) << v;
    // Not all flat either.
    EXPECT_GT(*std::max_element(lines[0].begin(), lines[0].end()), 10);
}

TEST(WeeklyIndex, AveragesAndBandsStayAmongThePrices)
{
    const int64_t lowest = std::min_element(weekly().begin(), weekly().end(),
                                            [](auto& a, auto& b) { return a.lowPrice < b.lowPrice; })->lowPrice;
    const int64_t highest = std::max_element(weekly().begin(), weekly().end(),
                                             [](auto& a, auto& b) { return a.highPrice < b.highPrice; })->highPrice;
    // An average of prices cannot leave the span from the lowest low to the highest high. The from
    // index skips the warm-up, where a line may still hold 0 or a partial average.
    const auto among = [&](const std::vector<int32_t>& line, size_t from) {
        for (size_t i = from; i < line.size(); ++i)
            if (line[i] < lowest || line[i] > highest)
                return false;
        return true;
    };
    const Lines boll = weeklyLines<IndexBOLLCompute>();
    // Index 25 is the 26th bar, the first with a full window. The starts 29, 95 and 23 below
    // follow the longest periods of their indicators in the same way.
    EXPECT_TRUE(among(boll[IndexBOLLCompute::kMID], 25));
    // The outer lines are compared with the middle one and not with the prices, because a band of
    // deviations may rightly reach beyond the highest or lowest price.
    for (size_t i = 25; i < boll[0].size(); ++i) {
        ASSERT_GE(boll[IndexBOLLCompute::kTOP][i], boll[IndexBOLLCompute::kMID][i]);
        ASSERT_LE(boll[IndexBOLLCompute::kBUTTON][i], boll[IndexBOLLCompute::kMID][i]);
    }
    for (const auto& line : weeklyLines<IndexMKLCompute>())
        EXPECT_TRUE(among(line, 29));
    for (const auto& line : weeklyLines<IndexPBXCompute>())
        EXPECT_TRUE(among(line, 95));
    EXPECT_TRUE(among(weeklyLines<IndexBBICompute>()[0], 23));
    // CDP's typical price: AH and AL are equally far from it.
    const Lines cdp = weeklyLines<IndexCDPCompute>();
    for (size_t i = 0; i < cdp[0].size(); ++i) {
        // The two lines lie one range above and below the typical price, so their mean recovers
        // it: 128 and 88 give 108. The sum is widened first because two 32-bit values may not fit
        // in 32 bits together.
        const int64_t pivot = (int64_t{cdp[IndexCDPCompute::kAH][i]} + cdp[IndexCDPCompute::kAL][i]) / 2;
        ASSERT_GE(pivot, weekly()[i].lowPrice);
        ASSERT_LE(pivot, weekly()[i].highPrice);
    }
}

TEST(WeeklyIndex, OscillatorsStayInTheirBands)
{
    const Lines kdj = weeklyLines<IndexKDJCompute>();
    // J is left out on purpose of its formula: 3K - 2D may leave the band, as K = 100 with D = 60
    // gives 180. K and D are weighted averages of RSV values and cannot.
    for (int32_t line : {IndexKDJCompute::kK, IndexKDJCompute::kD})
        for (int32_t v : kdj[line])
            ASSERT_TRUE(v >= 0 && v <= 100) << v;
    // DIFF is a fraction of the price level, never a wrapped sum.
    const Lines macd = weeklyLines<IndexMACDCompute>();
    for (int32_t v : macd[IndexMACDCompute::kDIFF])
        ASSERT_LT(std::abs(v), 400'000'000) << v;
    // BIAS in hundredths of a percent: within 100 %.
    for (const auto& line : weeklyLines<IndexBIASCompute>())
        for (int32_t v : line)
            ASSERT_LT(std::abs(v), 10000) << v;
}

}  // namespace
}  // namespace nuvela
