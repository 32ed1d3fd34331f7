// Each indicator on a few bars whose lines can be worked out by hand (short parameters
// where the defaults need long histories), and the examples the indicators are known by.
#include <functional>
#include <gtest/gtest.h>

#include "IndicatorTestSeries.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "BarGenerator.h"
#include "indicators/compute/IndexAVCompute.h"
#include "indicators/compute/IndexBBIBOLLCompute.h"
#include "indicators/compute/IndexBBICompute.h"
#include "indicators/compute/IndexBIASCompute.h"
#include "indicators/compute/IndexBOLLCompute.h"
#include "indicators/compute/IndexCDPCompute.h"
#include "indicators/compute/IndexDMACompute.h"
#include "indicators/compute/IndexDMICompute.h"
#include "indicators/compute/IndexENVCompute.h"
#include "indicators/compute/IndexKDJCompute.h"
#include "indicators/compute/IndexMACDCompute.h"
#include "indicators/compute/IndexMIKECompute.h"
#include "indicators/compute/IndexMKLCompute.h"
#include "indicators/compute/IndexPBXCompute.h"

namespace nuvela {
namespace {

using Values = std::vector<int32_t>;
using Lines = std::vector<Values>;
using Bars = std::vector<IndicatorBar>;

// The arguments run high, low, close. The open is set equal to the close, so a case whose result
// depends on the open cannot be expressed with this helper.
IndicatorBar bar(int64_t high, int64_t low, int64_t close)
{
    IndicatorBar b;
    b.openPrice = close;
    b.highPrice = high;
    b.lowPrice = low;
    b.closePrice = close;
    return b;
}

// High, low and close coincide, so these bars have no range of their own. That suits lines built
// from closes; lines that need a range take bar() with distinct prices.
Bars closes(const std::vector<int64_t>& values)
{
    Bars bars;
    for (int64_t c : values)
        bars.push_back(bar(c, c, c));
    return bars;
}

using indicator_test::linesOf;

// Returns a factory rather than an indicator, because test parameters are copied and a unique_ptr
// cannot be. The lambda captures the arguments by value, so they outlive this call, and each
// invocation builds a new indicator that carries no state from another case.
template <typename T, typename... Args>
std::function<std::unique_ptr<IndicatorCompute>()> make(Args... args)
{
    return [=] { return std::make_unique<T>(args...); };
}

struct WorkedCase {
    const char* name;
    std::function<std::unique_ptr<IndicatorCompute>()> indicator;
    Bars bars;
    // One row per series, in series order, with one value per bar. Bars before a window is full
    // still take their place, so a row is as long as bars. Such a value is often 0 but can be
    // partial: in BBI_1_2_3_4 the first bar has one of its four averages, and 10 / 4 truncates to
    // 2.
    Lines expected;
};

class IndicatorWorkedExample : public testing::TestWithParam<WorkedCase> {};

// The comparison is exact over whole lines, so warm-up values and truncation count as much as the
// settled values.
TEST_P(IndicatorWorkedExample, GivesTheHandComputedLines)
{
    const WorkedCase& c = GetParam();
    const auto indicator = c.indicator();
    indicator->calcuIndexValue(c.bars);
    EXPECT_EQ(linesOf(*indicator), c.expected);
}

// Shared by the DMA and MKL cases. For DMA_2_3_2 the two-bar averages are 15, 25, 35, 45 and the
// three-bar ones 20, 30, 40 from the third bar on. The first line is therefore 15 while the long
// average is missing, then 25 - 20 = 5. The second line averages two of those values: (0 + 15) / 2
// gives 7, then (15 + 5) / 2 gives 10.
const Bars kRising = closes({10, 20, 30, 40, 50});

// Results are integers truncated at each step, so work a new case in the same order. In KDJ_3_2_2
// the first bar gives RSV (105 - 90) / 20 = 75, which also starts K and D. On the second bar the
// window spans 90 to 120, so RSV is 20 / 30, or 66; K is (75 + 66) / 2 = 70, D is (75 + 70) / 2 =
// 72, and J is 3 * 70 - 2 * 72 = 66. The name becomes part of the test name, so it must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndicatorWorkedExample,
    testing::Values(
        WorkedCase{"MACD_2_3_2", make<IndexMACDCompute>(kline_index_params{2, 3, 2, 0}),
                   closes({10, 20, 30, 20}), {{0, 1, 3, 0}, {0, 0, 2, 0}, {0, 2, 2, 0}}},
        WorkedCase{"MACD_starts_at_zero", make<IndexMACDCompute>(), closes({3500}), {{0}, {0}, {0}}},
        WorkedCase{"KDJ_3_2_2", make<IndexKDJCompute>(kline_index_params{3, 2, 2, 0}),
                   {bar(110, 90, 105), bar(120, 100, 110), bar(115, 95, 100)},
                   {{75, 70, 51}, {75, 72, 61}, {75, 66, 31}}},
        // RSV 75 on the first record, 40 on the second.
        WorkedCase{"KDJ_defaults", make<IndexKDJCompute>(), {bar(110, 90, 105), bar(110, 90, 98)},
                   {{75, 63}, {75, 71}, {75, 47}}},
        WorkedCase{"KDJ_flat_window_gives_RSV_zero", make<IndexKDJCompute>(kline_index_params{1, 3, 3, 0}),
                   {bar(110, 90, 105), bar(100, 100, 100)}, {{75, 50}, {75, 66}, {75, 18}}},
        WorkedCase{"DMA_2_3_2", make<IndexDMACompute>(kline_index_params{2, 3, 2, 0}), kRising,
                   {{0, 15, 5, 5, 5}, {0, 7, 10, 5, 5}}},
        WorkedCase{"ENV_2", make<IndexENVCompute>(kline_index_params{2, 0, 0, 0}),
                   closes({100, 100, 2150, 2150}), {{0, 106, 1192, 2279}, {0, 94, 1057, 2020}}},
        WorkedCase{"DMI_3_2", make<IndexDMICompute>(kline_index_params{3, 2, 0, 0}),
                   // The last bar gaps down: its true range reaches up to the previous close.
                   {bar(10, 8, 9), bar(12, 9, 11), bar(11, 7, 8), bar(13, 10, 12), bar(8, 6, 7)},
                   {{0, 40, 22, 33, 13}, {0, 0, 22, 16, 40}, {0, 50, 50, 17, 42}, {0, 50, 25, 33, 46}}},
        // Equal up and down moves, then an inside bar: no directional movement at all.
        WorkedCase{"DMI_moves_that_cancel", make<IndexDMICompute>(kline_index_params{3, 2, 0, 0}),
                   {bar(10, 8, 9), bar(12, 6, 9), bar(11, 7, 9)},
                   {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        WorkedCase{"MIKE_2", make<IndexMIKECompute>(kline_index_params{2, 0, 0, 0}),
                   {bar(1010, 990, 1000), bar(1030, 1000, 1020), bar(1020, 1005, 1010)},
                   {{1010, 1042, 1022},
                    {1020, 1056, 1041},
                    {1030, 1070, 1060},
                    {990, 1002, 992},
                    {980, 976, 981},
                    {970, 950, 970}}},
        WorkedCase{"MIKE_negative_typical_truncates_toward_zero",
                   make<IndexMIKECompute>(kline_index_params{1, 0, 0, 0}), {bar(-1000, -1001, -1000)},
                   {{-999}, {-999}, {-999}, {-1000}, {-1001}, {-1002}}},
        WorkedCase{"PBX_three_bars", make<IndexPBXCompute>(), closes({10, 20, 30}),
                   {{3, 4, 6}, {3, 4, 5}, {3, 4, 5}, {3, 3, 4}, {3, 3, 4}, {3, 3, 3}}},
        // The averages over 2a and 4a bars join in one after the other.
        WorkedCase{"PBX_constant_close",
                   make<IndexPBXCompute>(), closes(std::vector<int64_t>(17, 3000)),
                   {{1000, 1000, 1000, 1000, 1000, 1000, 1000, 2000, 2000, 2000, 2000, 2000, 2000,
                     2000, 2000, 3000, 3000},
                    {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 2000, 2000,
                     2000, 2000, 2000, 2000},
                    Values(17, 1000), Values(17, 1000), Values(17, 1000), Values(17, 1000)}},
        WorkedCase{"MKL_2_3_4_5", make<IndexMKLCompute>(kline_index_params{2, 3, 4, 5}), kRising,
                   {{0, 15, 25, 35, 45}, {0, 0, 20, 30, 40}, {0, 0, 0, 25, 35}, {0, 0, 0, 0, 30}}},
        WorkedCase{"AV_2", make<IndexAVCompute>(kline_index_params{2, 0, 0, 0}),
                   {bar(12, 8, 10), bar(22, 18, 20), bar(32, 28, 30)},
                   {{0, 17, 27}, {0, 15, 25}, {0, 13, 23}}},
        WorkedCase{"BBI_1_2_3_4", make<IndexBBICompute>(kline_index_params{1, 2, 3, 4}),
                   closes({10, 20, 30, 40}), {{2, 8, 18, 32}}},
        WorkedCase{"BBI_truncates_toward_zero", make<IndexBBICompute>(kline_index_params{1, 2, 2, 2}),
                   closes({-3, -4}), {{0, -3}}},
        WorkedCase{"BBIBOLL_2_3", make<IndexBBIBOLLCompute>(kline_index_params{2, 3, 0, 0}),
                   closes({10, 20, 30, 40}), {{0, 0, 5, 7}, {0, 0, 14, 10}, {0, 0, -4, 4}}},
        WorkedCase{"BOLL_2_2_2", make<IndexBOLLCompute>(kline_index_params{2, 2, 2, 0}),
                   closes({10, 20, 40, 40}), {{0, 15, 30, 40}, {0, 29, 58, 40}, {0, 1, 2, 40}}},
        // The first bar uses its own range as the previous one.
        WorkedCase{"CDP", make<IndexCDPCompute>(), {bar(110, 90, 100), bar(120, 100, 105)},
                   {{120, 128}, {80, 88}, {110, 116}, {90, 96}}},
        WorkedCase{"BIAS_2_3_4", make<IndexBIASCompute>(kline_index_params{2, 3, 4, 0}),
                   // Hundredths of a percent: 4.76 %, -6.86 %, ...; -0.99 % is not truncated to 0.
                   closes({100, 110, 95, 100}), {{0, 476, -686, 309}, {0, 0, -594, -99}, {0, 0, 0, -99}}},
        WorkedCase{"BIAS_first_value_is_the_average",
                   make<IndexBIASCompute>(kline_index_params{1, 2, 2, 0}), closes({100, 120}),
                   {{100, 0}, {0, 909}, {0, 909}}},
        WorkedCase{"BIAS_flat_closes", make<IndexBIASCompute>(),
                   closes(std::vector<int64_t>(30, 100)), {Values(30, 0), Values(30, 0), Values(30, 0)}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// The single-value rules.

TEST(IndicatorRules, RSVInSinglePrecision)
{
    // The quotient is taken before the multiplication by 100, and the result is truncated. 53 of
    // 100 becomes 0.52999997f, whose product stays just under 53 and gives 52. Doing this in
    // double or in integers would change such rows. A close outside the window is not clamped: 120
    // in [90, 110] gives 150.
    struct Row {
        int32_t close, highest, lowest, expected;
    };
    // 7 of 10 is 0.69999999f, whose single-precision product with 100 rounds up to 70.
    for (const Row& r : {Row{53, 100, 0, 52}, Row{59, 100, 0, 58}, Row{15, 20, 0, 75}, Row{7, 10, 0, 70},
                         Row{1053, 1100, 1000, 52}, Row{120, 110, 90, 150}, Row{80, 110, 90, -50},
                         Row{100, 100, 100, 0}})
        EXPECT_EQ(IndexKDJCompute::rsv(r.close, r.highest, r.lowest), r.expected)
            << r.close << " in [" << r.lowest << ", " << r.highest << "]";
}

TEST(IndicatorRules, EnvelopeFactorsInDoubleThenTruncated)
{
    // The rows amount to 1.06 and 0.94 times the mean. For a negative mean the upper value lies
    // below the lower one, -106 against -94, because the factors scale the distance from zero.
    struct Row {
        int32_t mean, upper, lower;
    };
    // 2150 * 0.94 is 2021 on paper, but the double product falls just short of it and truncates to
    // 2020. Rounding, or integer arithmetic with 94 / 100, would break this row.
    for (const Row& r : {Row{100, 106, 94}, Row{2150, 2279, 2020}, Row{1125, 1192, 1057},
                         Row{-100, -106, -94}, Row{-1125, -1192, -1057}, Row{0, 0, 0}}) {
        EXPECT_EQ(IndexENVCompute::upper(r.mean), r.upper) << r.mean;
        EXPECT_EQ(IndexENVCompute::lower(r.mean), r.lower) << r.mean;
    }
}

// The first argument is the directional movement summed over the window, the second the true-range
// sum. In DMI_3_2 above, the first bar adds its own range of 2 and the second adds 3, so an up
// move of 2 gives 2 * 100 / 5 = 40.
TEST(IndicatorRules, DirectionalIndicatorsTruncateAtEachStep)
{
    EXPECT_EQ(IndexDMICompute::directionalIndicator(7, 30), 23);
    EXPECT_EQ(IndexDMICompute::directionalIndicator(3, 30), 10);
    // The index works on the truncated indicators: |23 - 10| * 100 / 33 is 39. The untruncated
    // ratios for 7 and 3 of 30 would give exactly 40, so keeping fractions between the steps
    // changes the line.
    EXPECT_EQ(IndexDMICompute::directionalIndex(23, 10), 39);
    // With both indicators 0 the divisor, their sum, is 0 as well; the result is defined as 0
    // instead of a division by zero.
    EXPECT_EQ(IndexDMICompute::directionalIndex(0, 0), 0);
    // No true range in the window: no direction.
    EXPECT_EQ(IndexDMICompute::directionalIndicator(5, 0), 0);
    // Sums beyond 32 bits.
    EXPECT_EQ(IndexDMICompute::directionalIndicator(3'000'000'000LL, 6'000'000'000LL), 50);
}

// The value is (close - average) * 10000 / average. For 100 against 300 that is -2000000 / 300,
// which drops its fraction to -6666 where rounding down would give -6667.
TEST(IndicatorRules, BiasInHundredthsOfAPercentTruncatedTowardZero)
{
    EXPECT_EQ(IndexBIASCompute::bias(110, 100), 1000);
    EXPECT_EQ(IndexBIASCompute::bias(95, 100), -500);
    EXPECT_EQ(IndexBIASCompute::bias(100, 300), -6666);
    // A futures deviation of 0.37 %, which whole percents would read as 0.
    EXPECT_EQ(IndexBIASCompute::bias(401480, 400000), 37);
    EXPECT_EQ(IndexBIASCompute::bias(398520, 400000), -37);
    // An average of 0 leaves nothing to divide by, and the answer is 0.
    EXPECT_EQ(IndexBIASCompute::bias(100, 0), 0);
}

// ---------------------------------------------------------------------------------------
// The start of each series with the default parameters.

Values firstOf(const NSIntArray& series, int32_t count)
{
    const Values& all = series.getArray();
    // The count is capped at the series length, so a series that is too short yields fewer values
    // and fails the comparison instead of being read past its end.
    return Values(all.begin(), all.begin() + std::min<size_t>(all.size(), static_cast<size_t>(count)));
}

TEST(IndicatorWarmUp, AVIsZeroUntilTenBars)
{
    IndexAVCompute av;
    // The generator's argument is its seed. The arguments of futures are the number of bars and
    // the implied decimals.
    const Bars bars = BarGenerator(7).futures(9, 0);
    av.calcuIndexValue(bars);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(av.series(k).getArray(), Values(9, 0));
    // No value is defined yet, so there is nothing to scale.
    EXPECT_EQ(av.valueRange(bars, 0, 9), kUnsetRange);
    // With the tenth bar the range is that of its values alone, not of the zeros before.
    const Bars ten = BarGenerator(7).futures(10, 0);
    // The same object is computed again, so the range must follow the new lines and not the unset
    // result of the nine-bar pass.
    av.calcuIndexValue(ten);
    const ValueRange range = av.valueRange(ten, 0, 10);
    // If the nine warm-up zeros were counted as values, the minimum would be 0 and the chart's
    // scale would stretch down to it.
    EXPECT_GT(range.minValue, 0);
    EXPECT_EQ(range.minValue, std::min({av.series(0).getIntAtIndex(9), av.series(1).getIntAtIndex(9),
                                        av.series(2).getIntAtIndex(9)}));
}

TEST(IndicatorWarmUp, BBIHasNoLongAverageBefore24Bars)
{
    IndexBBICompute bbi;
    bbi.calcuIndexValue(closes(std::vector<int64_t>(12, 100)));
    // Three of the four averages exist and equal 100, while the longest counts as 0. The divisor
    // stays four, so the value is 300 / 4 = 75, not 100.
    EXPECT_EQ(bbi.series(0).getIntAtIndex(11), 75);
}

TEST(IndicatorWarmUp, BOLLOfEqualClosesHasNoWidth)
{
    IndexBOLLCompute boll;
    boll.calcuIndexValue(closes(std::vector<int64_t>(26, 3500)));
    // With equal closes the deviation is 0 and all three lines meet at the average on the 26th
    // bar. Compare BOLL_2_2_2: closes 10 and 20 average 15, their sample deviation of 7.07 doubled
    // is cut to 14, and the outer lines stand at 29 and 1.
    Values expected(26, 0);
    expected[25] = 3500;
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(boll.series(k).getArray(), expected);
}

TEST(IndicatorWarmUp, DMAShowsTheShortAverageUntilTheLongOneExists)
{
    const Bars bars = BarGenerator(8).futures(60, 1);
    IndexDMACompute dma;
    dma.calcuIndexValue(bars);
    // With all four periods set to 10, its first line is the plain ten-bar average, an independent
    // reference for the short average inside DMA.
    IndexMKLCompute shortAverage({10, 10, 10, 10});
    shortAverage.calcuIndexValue(bars);
    const NSIntArray& ddd = dma.series(IndexDMACompute::kDDD);
    EXPECT_EQ(firstOf(ddd, 9), Values(9, 0));
    EXPECT_EQ(firstOf(dma.series(IndexDMACompute::kAMA), 9), Values(9, 0));
    // The ten-bar average starts at index 9 and the fifty-bar one at index 49. In between, the
    // missing long average counts as 0, so the difference equals the short average.
    for (int32_t i = 9; i < 49; ++i)
        EXPECT_EQ(ddd.getIntAtIndex(i), shortAverage.series(0).getIntAtIndex(i)) << i;
    // By index 55 the long average is being subtracted, so the two lines must have parted.
    EXPECT_NE(ddd.getIntAtIndex(55), shortAverage.series(0).getIntAtIndex(55));
}

TEST(IndicatorWarmUp, ENVIsZeroForTheFirstThirteenBars)
{
    IndexENVCompute env;
    env.calcuIndexValue(BarGenerator(9).futures(20, 0));
    EXPECT_EQ(firstOf(env.series(0), 13), Values(13, 0));
    EXPECT_EQ(firstOf(env.series(1), 13), Values(13, 0));
    // Index 13 is the fourteenth bar, the first with a full window.
    EXPECT_NE(env.series(0).getIntAtIndex(13), 0);
}

TEST(IndicatorWarmUp, DMIHasNoADXBeforeSixBars)
{
    IndexDMICompute dmi;
    dmi.calcuIndexValue(BarGenerator(10).futures(5, 0));
    // Only these two lines are checked because the directional indicators start earlier: in
    // DMI_3_2 PDI is already 40 on the second bar.
    EXPECT_EQ(dmi.series(IndexDMICompute::kADX).getArray(), Values(5, 0));
    EXPECT_EQ(dmi.series(IndexDMICompute::kADXR).getArray(), Values(5, 0));
}

TEST(IndicatorWarmUp, MKLOfTwelveBarsHasNoTwentyOrThirtyBarAverage)
{
    IndexMKLCompute mkl;
    mkl.calcuIndexValue(BarGenerator(11).futures(12, 2));
    EXPECT_EQ(mkl.series(IndexMKLCompute::kMA20).getArray(), Values(12, 0));
    EXPECT_EQ(mkl.series(IndexMKLCompute::kMA30).getArray(), Values(12, 0));
    // The five-bar average is 0 through index 3 and starts at index 4, so the zeros of the longer
    // lines come from their periods and not from a failed computation.
    EXPECT_EQ(firstOf(mkl.series(IndexMKLCompute::kMA5), 4), Values(4, 0));
    EXPECT_NE(mkl.series(IndexMKLCompute::kMA5).getIntAtIndex(4), 0);
}

TEST(IndicatorWarmUp, KDJOfOneRecordIsItsRSV)
{
    IndexKDJCompute kdj;
    kdj.calcuIndexValue(Bars{bar(110, 90, 105)});
    // K and D start from the first RSV and not from a fixed midpoint, so J is 3 * 75 - 2 * 75 = 75
    // as well.
    EXPECT_EQ(linesOf(kdj), (Lines{{75}, {75}, {75}}));
}

// ---------------------------------------------------------------------------------------
// DMI on flat bars: the true-range sums are 0 and every line is 0.

TEST(IndicatorFlatBars, DMIOfFlatBarsIsZero)
{
    IndexDMICompute dmi;
    dmi.calcuIndexValue(BarGenerator::flat(40, 3500));
    // Each ratio here has a zero divisor, so this runs the zero rules of directionalIndicator and
    // directionalIndex through the whole computation.
    for (int32_t k = 0; k < dmi.seriesCount(); ++k)
        EXPECT_EQ(dmi.series(k).getArray(), Values(40, 0)) << dmi.seriesLabel(k);
}

TEST(IndicatorFlatBars, DMIRecoversOnceTheMarketMoves)
{
    // A first record with high = low, then a rise: PDI is 100 from the second bar on.
    Bars bars = BarGenerator::flat(3, 3500);
    bars.push_back(bar(3510, 3500, 3510));
    IndexDMICompute dmi;
    dmi.calcuIndexValue(bars);
    // The up move of 10 is the whole true range of 10, hence 100. The flat bars before it add 0 to
    // both sums and do not dilute it.
    EXPECT_EQ(dmi.series(IndexDMICompute::kPDI).getArray(), (Values{0, 0, 0, 100}));
    EXPECT_EQ(dmi.series(IndexDMICompute::kMDI).getArray(), (Values{0, 0, 0, 0}));
}

TEST(IndicatorNames, KDJAndMACDNameTheirParameters)
{
    EXPECT_EQ(IndexKDJCompute().getIndexName(), "KDJ(9,3,3)");
    EXPECT_EQ(IndexMACDCompute().getIndexName(), "MACD(12,26,9)");
    // The warm-up tests depend on the default periods, so changing a default here also moves the
    // bar counts they expect. The fourth parameter is 0 and does not appear in the name.
    EXPECT_EQ(IndexMACDCompute().getIndexParams(), (kline_index_params{12, 26, 9, 0}));
}

}  // namespace
}  // namespace nuvela
