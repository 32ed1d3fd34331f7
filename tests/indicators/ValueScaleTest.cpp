// The value ranges and labels the panes draw with.
#include "indicators/compute/ValueScale.h"

#include <gtest/gtest.h>

#include "IndicatorTestSeries.h"
#include <vector>

#include "BarGenerator.h"
#include "indicators/compute/IndexBIASCompute.h"
#include "indicators/compute/IndexCloseCompute.h"
#include "indicators/compute/IndexDMICompute.h"
#include "indicators/compute/IndexKDJCompute.h"
#include "indicators/compute/IndexKLNACompute.h"
#include "indicators/compute/IndexMACDCompute.h"
#include "indicators/compute/IndexMDICompute.h"
#include "indicators/compute/IndexOpenCompute.h"
#include "indicators/compute/IndexVolCompute.h"

namespace nuvela {
namespace {

using indicator_test::seriesOf;

using Labels = std::vector<int64_t>;

// One row of the label table. Both aggregates are filled by position: the grid as divisions, first
// step, last step and an optional kind, the range as maximum first, then minimum.
struct LabelCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    LabelGrid grid;
    ValueRange range;
    // When false, the labels are all zero but keep their count.
    bool hasRecords;
    Labels expected;
};

class ScaleLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(ScaleLabels, StandAtTheGridSteps)
{
    const LabelCase& c = GetParam();
    EXPECT_EQ(labelValues(c.grid, c.range, c.hasRecords), c.expected);
}

// A label is the minimum plus k whole steps, where the step is the span divided by the divisions
// and truncated before it is multiplied. From -14 to -1 the span 13 over 5 gives 2, hence -14, -12
// up to -6. AroundZero leaves the minimum out: 1000 / 6 = 166 gives 166 and 332. The unset range
// has its minimum above its maximum, so its step is negative (-858993458) and its span needs 64
// bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleLabels,
    testing::Values(
        LabelCase{"line_indicators", {5, 0, 4}, {100, 0}, true, {0, 20, 40, 60, 80}},
        LabelCase{"line_indicators_without_records", {5, 0, 4}, {100, 0}, false, {0, 0, 0, 0, 0}},
        LabelCase{"kdj_skips_the_bottom_line", {5, 1, 4}, {100, 0}, true, {20, 40, 60, 80}},
        LabelCase{"dmi_sixths", {6, 0, 5}, {72, 12}, true, {12, 22, 32, 42, 52, 62}},
        LabelCase{"step_truncated_toward_zero", {5, 0, 4}, {-1, -14}, true, {-14, -12, -10, -8, -6}},
        LabelCase{"around_zero", {6, 1, 2, LabelGrid::Kind::AroundZero}, {500, -500}, true, {166, 332}},
        LabelCase{"around_zero_unit_scale", {6, 1, 2, LabelGrid::Kind::AroundZero}, {1, -1}, true, {0, 0}},
        LabelCase{"volume_in_64_bits", {6, 1, 5}, {6'000'000'000LL, 0}, true,
                  {1'000'000'000LL, 2'000'000'000LL, 3'000'000'000LL, 4'000'000'000LL, 5'000'000'000LL}},
        LabelCase{"unset_range_does_not_overflow", {5, 0, 4}, kUnsetRange, true,
                  {2147483647, 1288490189, 429496731, -429496727, -1288490185}},
        LabelCase{"zero_kind", {5, 0, 4, LabelGrid::Kind::Zero}, {900, 100}, true, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The window is half-open, from the first bar up to but not including the last argument.
TEST(LinesRange, CoversEveryLineOfTheWindowAndWidensWhenFlat)
{
    const std::vector<NSIntArray> lines{seriesOf({5, 9, 1, 7}), seriesOf({6, -3, 8, 7})};
    EXPECT_EQ(linesRange(lines, 0, 4), (ValueRange{9, -3}));
    // Both lines hold 7 at bar 3, so the flat range grows by one at the top and the minimum stays.
    EXPECT_EQ(linesRange(lines, 3, 4), (ValueRange{8, 7}));
    const std::vector<NSIntArray> flat{seriesOf({4, 4}), seriesOf({4, 4})};
    EXPECT_EQ(linesRange(flat, 0, 2), (ValueRange{5, 4}));
    // No bar: the unset range, not widened.
    EXPECT_EQ(linesRange(lines, 2, 2), kUnsetRange);
}

TEST(LinesRange, CountsEachLineOnlyFromItsFirstDefinedBar)
{
    // Two averages still in their warm-up (0) before bars 2 and 3.
    const std::vector<NSIntArray> lines{seriesOf({0, 0, 9000, 9100}), seriesOf({0, 0, 0, 8900})};
    // One entry per line, matched by index: the first bar whose value counts for that line.
    const std::vector<int32_t> defined{2, 3};
    EXPECT_EQ(linesRange(lines, 0, 4, defined), (ValueRange{9100, 8900}));
    EXPECT_EQ(linesRange(lines, 0, 3, defined), (ValueRange{9001, 9000}));  // one value, widened
    EXPECT_EQ(linesRange(lines, 0, 2, defined), kUnsetRange) << "nothing defined in the window";
    // The symmetric range honours the same starts: -700 at bar 0 lies before bar 2, so 35 alone
    // sets the scale.
    EXPECT_EQ(symmetricRange(std::vector<NSIntArray>{seriesOf({-700, 0, 35})}, 0, 3, defined), (ValueRange{35, -35}));
}

// The larger of the two distances from zero is used on both sides, whichever sign it came from.
// All-zero lines would give an empty span, so they get 1 and -1 instead.
TEST(SymmetricRange, MirrorsTheLargerMagnitude)
{
    const std::vector<NSIntArray> mostlyUp{seriesOf({500, 20}), seriesOf({-200, 0})};
    EXPECT_EQ(symmetricRange(mostlyUp, 0, 2), (ValueRange{500, -500}));
    const std::vector<NSIntArray> mostlyDown{seriesOf({-30, 10})};
    EXPECT_EQ(symmetricRange(mostlyDown, 0, 2), (ValueRange{30, -30}));
    const std::vector<NSIntArray> positiveOnly{seriesOf({30, 10})};
    EXPECT_EQ(symmetricRange(positiveOnly, 0, 2), (ValueRange{30, -30}));
    const std::vector<NSIntArray> nearlyBalanced{seriesOf({11, -10})};
    EXPECT_EQ(symmetricRange(nearlyBalanced, 0, 2), (ValueRange{11, -11}));
    const std::vector<NSIntArray> zeros{seriesOf({0, 0})};
    EXPECT_EQ(symmetricRange(zeros, 0, 2), (ValueRange{1, -1}));
}

TEST(IndicatorScales, MACDOfOneRecordIsUnitScaleWithZeroLabels)
{
    std::vector<IndicatorBar> bars(1);
    bars[0].closePrice = 3500;
    IndexMACDCompute macd;
    // The lines must be calculated before the range is asked for, since the range is taken from
    // them.
    macd.calcuIndexValue(bars);
    const ValueRange range = macd.valueRange(bars, 0, 1);
    EXPECT_EQ(range, (ValueRange{1, -1}));
    // The span 2 over 6 divisions truncates to a step of 0, so both labels read 0.
    EXPECT_EQ(macd.labelValues(range, true), (Labels{0, 0}));
}

TEST(IndicatorScales, BIASUsesTheSymmetricScaleSoItsLabelsAreTrue)
{
    // With 2-bar averages the bias of bar 1 is (130 - 115) * 10000 / 115 = 1304 hundredths of
    // a percent, and nothing lies below zero; the scale still reaches -1304 so that the zero
    // line is in the middle.
    std::vector<IndicatorBar> bars(2);
    bars[0].closePrice = 100;
    bars[1].closePrice = 130;
    IndexBIASCompute bias({2, 2, 2, 0});
    bias.calcuIndexValue(bars);
    const ValueRange range = bias.valueRange(bars, 0, 2);
    EXPECT_EQ(range, (ValueRange{1304, -1304}));
    // The span 60 over 6 divisions gives a step of 10, counted up from zero and not from -30.
    EXPECT_EQ(bias.labelValues({30, -30}, true), (Labels{10, 20}));
}

// A line starts at the bar numbered like its period, but not before the window's first bar and not
// after its last: period 24 gives 24 in a window from 0, 50 in a window from 50, and 9 when the
// window ends before bar 10.
TEST(IndicatorScales, BIASLinesStartWhereTheirAverageExists)
{
    const IndexBIASCompute bias;
    std::vector<int32_t> starts;
    for (int32_t line = 0; line < 3; ++line)
        starts.push_back(IndexBIASCompute::lineStart(bias.period(line), 0, 96));
    EXPECT_EQ(starts, (std::vector<int32_t>{6, 12, 24}));
    EXPECT_EQ(IndexBIASCompute::lineStart(24, 50, 146), 50);
    EXPECT_EQ(IndexBIASCompute::lineStart(24, 0, 10), 9);
}

// Bars for the volume tests; fields not set here keep the defaults of IndicatorBar.
std::vector<IndicatorBar> volumes(const std::vector<int64_t>& values, bool falling = false)
{
    std::vector<IndicatorBar> bars;
    for (int64_t v : values) {
        IndicatorBar bar;
        bar.acceptVol = v;
        bar.openPrice = falling ? 2 : 1;
        bar.closePrice = 1;
        bars.push_back(bar);
    }
    return bars;
}

TEST(IndicatorScales, VolumeScaleRunsFromZeroToTheLargestVisibleVolume)
{
    const IndexVolCompute vol;
    const std::vector<IndicatorBar> bars = volumes({500, 1000, 200, 3000});
    // The window ends before bar 3, so its 3000 must not raise the maximum.
    const ValueRange range = vol.valueRange(bars, 0, 3);
    EXPECT_EQ(range, (ValueRange{1000, 0}));
    // The truncated step 166 is multiplied, so the fifth label is 830 and not 833, which 5000 / 6
    // would give.
    EXPECT_EQ(vol.labelValues(range, true), (Labels{166, 332, 498, 664, 830}));
    EXPECT_EQ(IndexVolCompute::columnHeight(1000, range.maxValue, 90), 90.0f);
    EXPECT_EQ(IndexVolCompute::columnHeight(500, range.maxValue, 90), 45.0f);
}

// Both volumes exceed what an unsigned 32-bit integer holds, so a narrowing anywhere on the way to
// the height would break the exact half.
TEST(IndicatorScales, VolumesBeyond32BitsKeepTheirSize)
{
    const IndexVolCompute vol;
    const std::vector<IndicatorBar> bars = volumes({6'000'000'000LL, 3'000'000'000LL});
    const ValueRange range = vol.valueRange(bars, 0, 2);
    EXPECT_EQ(range.maxValue, 6'000'000'000LL);
    EXPECT_EQ(IndexVolCompute::columnHeight(3'000'000'000LL, range.maxValue, 90), 45.0f);
}

TEST(IndicatorScales, AWindowWithoutVolumeHasMaximumZeroAndNoColumns)
{
    const IndexVolCompute vol;
    const std::vector<IndicatorBar> bars = volumes({0, 0, 0});
    const ValueRange range = vol.valueRange(bars, 0, 3);
    // Unlike the line ranges, an empty volume range is not widened, so the maximum can be zero.
    EXPECT_EQ(range, (ValueRange{0, 0}));
    EXPECT_EQ(vol.labelValues(range, true), (Labels{0, 0, 0, 0, 0}));
    // The height must handle a zero maximum itself: a plain 0 / 0 in floating point gives NaN,
    // which equals nothing and would fail here.
    EXPECT_EQ(IndexVolCompute::columnHeight(0, range.maxValue, 90), 0.0f);
}

IndicatorBar candle(int64_t open, int64_t high, int64_t low, int64_t close)
{
    IndicatorBar bar;
    bar.openPrice = open;
    bar.highPrice = high;
    bar.lowPrice = low;
    bar.closePrice = close;
    return bar;
}

// The span 2'100'000'000 still fits in 32 bits, but its product with a height of 100 does not. The
// middle value works out as 1'050'000'000 * 100 / 2'100'000'000 = 50.
TEST(IndicatorScales, KLNAMapsAWideSpanWithoutOverflow)
{
    const IndexKLNACompute klna;
    const std::vector<IndicatorBar> bars{candle(0, 2'000'000'000, -100'000'000, 5),
                                         candle(7, 1'000'000'000, 0, 8)};
    const ValueRange range = klna.valueRange(bars, 0, 2);
    EXPECT_EQ(range, (ValueRange{2'000'000'000, -100'000'000}));
    EXPECT_EQ(IndexKLNACompute::pixelsAboveBottom(2'000'000'000, range, 100), 100);
    EXPECT_EQ(IndexKLNACompute::pixelsAboveBottom(-100'000'000, range, 100), 0);
    EXPECT_EQ(IndexKLNACompute::pixelsAboveBottom(950'000'000, range, 100), 50);
}

// Each pane reads its own fields: the candle pane highs and lows, the other two the open or the
// close. In the moving bars that gives 50 to 5, 20 to 10 and 30 to 25.
TEST(IndicatorScales, RecordPanesWidenIdenticalBars)
{
    const std::vector<IndicatorBar> same{candle(3525, 3525, 3525, 3525), candle(3525, 3525, 3525, 3525)};
    EXPECT_EQ(IndexKLNACompute().valueRange(same, 0, 2), (ValueRange{3526, 3525}));
    EXPECT_EQ(IndexOpenCompute().valueRange(same, 0, 1), (ValueRange{3526, 3525}));
    EXPECT_EQ(IndexCloseCompute().valueRange(same, 0, 2), (ValueRange{3526, 3525}));

    const std::vector<IndicatorBar> moving{candle(10, 40, 5, 30), candle(20, 50, 15, 25)};
    EXPECT_EQ(IndexOpenCompute().valueRange(moving, 0, 2), (ValueRange{20, 10}));
    EXPECT_EQ(IndexCloseCompute().valueRange(moving, 0, 2), (ValueRange{30, 25}));
    EXPECT_EQ(IndexKLNACompute().valueRange(moving, 0, 2), (ValueRange{50, 5}));
}

// Calculating leaves every series empty even with 50 bars, so the range stays unset. The labels
// must then be plain zeros, not the huge values a stepped grid yields for that range.
TEST(IndicatorScales, MDIKeepsTheUnsetRangeAndLabelsReadZero)
{
    const std::vector<IndicatorBar> bars = BarGenerator(4).futures(50, 0);
    IndexMDICompute mdi;
    mdi.calcuIndexValue(bars);
    const ValueRange range = mdi.valueRange(bars, 0, 50);
    EXPECT_EQ(range, kUnsetRange);
    EXPECT_EQ(mdi.labelValues(range, true), (Labels{0, 0, 0, 0, 0}));
    for (int32_t k = 0; k < mdi.seriesCount(); ++k)
        EXPECT_EQ(mdi.series(k).dataCount(), 0);
}

// KDJ divides by 5 and leaves out the bottom line, while DMI divides by 6 and starts at the
// minimum.
TEST(IndicatorScales, FamilyGridsDifferPerIndicator)
{
    EXPECT_EQ(IndexKDJCompute().labelValues({100, 0}, true), (Labels{20, 40, 60, 80}));
    EXPECT_EQ(IndexDMICompute().labelValues({60, 0}, true), (Labels{0, 10, 20, 30, 40, 50}));
}

}  // namespace
}  // namespace nuvela
