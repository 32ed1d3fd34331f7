/*
 * Pins down the numbers the K-line pane computes: its three moving averages, volume sums over a
 * time span, the price range of a window of bars, and the price labels. Expected values are mostly
 * worked out by hand on short series. Generated series serve where length or size matters, to
 * compare incremental updates with a full computation and to push sums past 32 bits. In the
 * average and range tests calcuAverages comes first, because updates and ranges build on the
 * series it fills.
 */
#include "indicators/compute/DrawKlineCompute.h"

#include <gtest/gtest.h>
#include <vector>

#include "BarGenerator.h"

namespace nuvela {
namespace {

using Values = std::vector<int32_t>;

// All four prices equal the close, so a test can then move one high or low and know that only this
// bar differs.
std::vector<IndicatorBar> barsWithCloses(const std::vector<int64_t>& closes)
{
    std::vector<IndicatorBar> bars;
    for (int64_t c : closes) {
        IndicatorBar bar;
        bar.openPrice = bar.highPrice = bar.lowPrice = bar.closePrice = c;
        bars.push_back(bar);
    }
    return bars;
}

TEST(DrawKlineCompute, OverlaysAreTheFiveTenAndFifteenBarAverages)
{
    const DrawKlineCompute pane;
    EXPECT_EQ(pane.avCount(), 3);
    EXPECT_EQ((std::vector<int32_t>{pane.getValueAtIndex(0), pane.getValueAtIndex(1),
                                    pane.getValueAtIndex(2), pane.getValueAtIndex(3),
                                    pane.getValueAtIndex(-1)}),
              (std::vector<int32_t>{5, 10, 15, 0, 0}));
    // Index 3 is past the last overlay and gives colour 0, the same as overlay 0, so the colour
    // alone does not tell a bad index.
    EXPECT_EQ((std::vector<int32_t>{pane.getColorAtIndex(0), pane.getColorAtIndex(1),
                                    pane.getColorAtIndex(2), pane.getColorAtIndex(3)}),
              (std::vector<int32_t>{0, 2, 3, 0}));
}

TEST(DrawKlineCompute, AveragesStartWithTheBarsOwnCloses)
{
    DrawKlineCompute pane;
    pane.calcuAverages(barsWithCloses({10, 20, 30, 40, 50, 60}));
    // The fifth bar is the first with a full window: (10+20+30+40+50)/5 = 30, then
    // (20+30+40+50+60)/5 = 40. Earlier bars carry their own close.
    EXPECT_EQ(pane.averageSeries(0).getArray(), (Values{10, 20, 30, 40, 30, 40}));
    EXPECT_EQ(pane.averageSeries(1).getArray(), (Values{10, 20, 30, 40, 50, 60}));

    // A second full computation on the same pane must replace the six old values, not add to them.
    pane.calcuAverages(barsWithCloses({7, 8, 9}));
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(pane.averageSeries(k).getArray(), (Values{7, 8, 9}));
}

TEST(DrawKlineCompute, UpdatingTheNewestBarMovesItsAverages)
{
    std::vector<IndicatorBar> bars = barsWithCloses({10, 20, 30, 40, 50, 60});
    DrawKlineCompute pane;
    pane.calcuAverages(bars);
    bars.back().closePrice = 110;
    pane.updateLastData(bars);
    // Only the last value moves: (20+30+40+50+110)/5 = 50. The 15-bar series below has no full
    // window yet, so it takes the new close 110 itself.
    EXPECT_EQ(pane.averageSeries(0).getArray(), (Values{10, 20, 30, 40, 30, 50}));
    EXPECT_EQ(pane.averageSeries(2).getArray(), (Values{10, 20, 30, 40, 50, 110}));
}

TEST(DrawKlineCompute, AppendingAndUpdatingEqualsAFullComputation)
{
    const std::vector<IndicatorBar> all = BarGenerator(5).futures(400, 2);
    DrawKlineCompute live;
    std::vector<IndicatorBar> bars(all.begin(), all.begin() + 100);
    live.calcuAverages(bars);
    for (size_t i = 100; i < all.size(); ++i) {
        IndicatorBar opening = all[i];
        // Plays a live feed: the bar first arrives with its close at the open, then gets its final
        // close. A provisional close left in any average would show up against the fresh pane.
        opening.closePrice = opening.openPrice;
        bars.push_back(opening);
        // The bar must already be in the vector, since the index passed is that of the new last
        // bar.
        live.addData(bars, static_cast<int32_t>(bars.size()) - 1);
        bars.back() = all[i];
        live.updateLastData(bars);
    }
    DrawKlineCompute fresh;
    fresh.calcuAverages(all);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(live.averageSeries(k).getArray(), fresh.averageSeries(k).getArray()) << k;
}

TEST(DrawKlineCompute, AveragesOfAWeeklyIndexAreTrueMeans)
{
    const std::vector<IndicatorBar> bars = BarGenerator(2).weeklyIndex(200);
    DrawKlineCompute pane;
    pane.calcuAverages(bars);
    bool wraps = false;
    // Bar 14 is the first with fifteen closes behind it, counting its own.
    for (int32_t i = 14; i < 200; ++i) {
        int64_t sum = 0;
        for (int32_t j = i - 14; j <= i; ++j)
            sum += bars[j].closePrice;
        // Proves that the data really exceeds 32 bits; without it the test could pass on sums too
        // small to overflow.
        wraps = wraps || sum > INT32_MAX;
        ASSERT_EQ(pane.averageSeries(2).getIntAtIndex(i), sum / 15) << i;
    }
    EXPECT_TRUE(wraps);
}

// ---------------------------------------------------------------------------------------

struct BucketCase {
    const char* name;
    // 0 sums volume, 1 turnover; another value, such as 7, sums open interest.
    int32_t type;
    int64_t start;
    // Inclusive: with end 280 the record at 280 still counts, giving 2 + 3 + 4.
    int64_t end;
    // -1 when the oldest record is later than start, as with start 99 against a first record at
    // 100.
    int64_t expected;
};

// Used by the TEST_P cases only; the plain TESTs named TimeBucket do not run on this fixture.
class TimeBucket : public testing::TestWithParam<BucketCase> {};

std::vector<IndicatorBar> bucketBars()
{
    // times 100, 160, 220, 280, 340; volumes 1, 2, 3, 4, 5 (turnover x100, open interest x10)
    std::vector<IndicatorBar> bars;
    for (int32_t i = 0; i < 5; ++i) {
        IndicatorBar bar;
        bar.time = 100 + 60 * i;
        bar.acceptVol = i + 1;
        bar.acceptMoney = (i + 1) * 100;
        bar.holdVol = (i + 1) * 10;
        bars.push_back(bar);
    }
    bars[4].acceptMoney = 5'000'000'000LL;  // beyond 32 bits
    return bars;
}

TEST_P(TimeBucket, SumsTheRecordsInTheSpan)
{
    const BucketCase& c = GetParam();
    EXPECT_EQ(DrawKlineCompute::getTimeBucketCount(bucketBars(), c.type, c.start, c.end), c.expected);
}

// The names become test names, so they may hold only letters, digits and underscores, and must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeBucket,
    testing::Values(BucketCase{"oldest_record_later_than_start", 0, 99, 1000, -1},
                    BucketCase{"start_at_oldest_record_skips_it", 0, 100, 1000, 2 + 3 + 4 + 5},
                    BucketCase{"records_before_start_skipped", 0, 200, 1000, 3 + 4 + 5},
                    BucketCase{"scan_stops_after_end", 0, 100, 280, 2 + 3 + 4},
                    BucketCase{"turnover_in_64_bits", 1, 250, 1000, 400 + 5'000'000'000LL},
                    BucketCase{"open_interest_for_other_types", 7, 100, 220, 20 + 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeBucket, TheScanEndsAtTheFirstRecordAfterTheSpan)
{
    std::vector<IndicatorBar> bars = bucketBars();
    bars[2].time = 1000;  // out of order: the records behind it are not reached
    // Only the record at 160 counts. Those at 280 and 340 lie in the span too, and a scan that
    // went on would give 2 + 4 + 5 = 11.
    EXPECT_EQ(DrawKlineCompute::getTimeBucketCount(bars, 0, 100, 400), 2);
}

TEST(TimeBucket, NoRecordsGiveZero)
{
    // No records is a sum of 0, distinct from the -1 for a span that starts before the oldest
    // record.
    EXPECT_EQ(DrawKlineCompute::getTimeBucketCount({}, 0, 0, 100), 0);
}

// ---------------------------------------------------------------------------------------

TEST(DrawKlineCompute, PriceRangeTakesHighsLowsAndAverages)
{
    std::vector<IndicatorBar> bars = barsWithCloses({100, 100, 100, 100, 100, 40});
    bars[2].highPrice = 130;
    bars[3].lowPrice = 90;
    DrawKlineCompute pane;
    pane.calcuAverages(bars);
    EXPECT_EQ(pane.priceRange(bars, 0, 6), (ValueRange{130, 40}));
    // The second index is one past the last bar. Starting at 4 leaves out the 130 high of bar 2
    // and the 90 low of bar 3.
    EXPECT_EQ(pane.priceRange(bars, 4, 6), (ValueRange{100, 40}));
    EXPECT_EQ(pane.priceRange(bars, 3, 4), (ValueRange{100, 90}));
}

TEST(DrawKlineCompute, AFlatWindowWidensByOne)
{
    const std::vector<IndicatorBar> bars = barsWithCloses({250, 250, 250});
    DrawKlineCompute pane;
    pane.calcuAverages(bars);
    // Highs, lows and averages are all 250, so the top is raised by one and the range keeps a
    // height above zero.
    EXPECT_EQ(pane.priceRange(bars, 0, 3), (ValueRange{251, 250}));
}

TEST(DrawKlineCompute, AnAverageOutsideTheBarsStretchesTheRange)
{
    // Highs and lows 100 and 101; the 5-bar average of the last bar sits below them.
    std::vector<IndicatorBar> bars = barsWithCloses({20, 20, 20, 20, 100});
    bars[4].highPrice = 101;
    DrawKlineCompute pane;
    pane.calcuAverages(bars);
    // The window holds the last bar alone, yet its average reaches back over the earlier closes:
    // (4 * 20 + 100) / 5 = 36.
    EXPECT_EQ(pane.priceRange(bars, 4, 5), (ValueRange{101, 36}));
}

// Labels stand 1, 3, 5, 7 and 9 steps above the low, a step being an eleventh of the range. For
// 3120 to 3000 it is 120 / 11 = 10, so the top label is 3090; multiplying first would give 3098.
TEST(DrawKlineCompute, PriceLabelsSitOnOddElevenths)
{
    EXPECT_EQ(DrawKlineCompute::priceLabels({1100, 0}, true),
              (std::vector<int64_t>{100, 300, 500, 700, 900}));
    // The step is truncated before it is multiplied.
    EXPECT_EQ(DrawKlineCompute::priceLabels({3120, 3000}, true),
              (std::vector<int64_t>{3010, 3030, 3050, 3070, 3090}));
    // With false the list still has five entries, all zero, rather than being empty.
    EXPECT_EQ(DrawKlineCompute::priceLabels({3120, 3000}, false),
              (std::vector<int64_t>{0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace nuvela
