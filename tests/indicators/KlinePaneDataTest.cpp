/*
 * Pins down how a chart pane moves its window of visible bars over its records, and how bars are
 * placed in pixels. Most tests append numbered bars, scroll or zoom, and compare four numbers
 * taken together: records, first index, bars shown and bars per screen. Appending and zooming move
 * the first index to the record count less the bars per screen, except that an append leaves a
 * window already further ahead where it is. The geometry tests then turn a bar index into an x
 * position, counted back from the window's end.
 */
#include "indicators/compute/KlinePaneData.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "indicators/compute/PaneGeometry.h"

namespace nuvela {
namespace {

// The close price doubles as the record's number, so a test can tell which record sits at an
// index.
std::vector<IndicatorBar> numberedBars(int32_t count, int64_t firstClose = 0)
{
    std::vector<IndicatorBar> bars(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        bars[i].closePrice = firstClose + i;
    return bars;
}

// The field order matters, because windowOf and the expected values fill it by position.
struct Window {
    int32_t records;
    int32_t first;
    int32_t shown;
    int32_t perScreen;
    bool operator==(const Window&) const = default;
};

Window windowOf(const KlinePaneData& pane)
{
    return {pane.dataNum(), pane.firstLineIndex(), pane.curKLineNum(), pane.lineCountOfPerScreen()};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Window
// for a failure to print the named numbers.
void PrintTo(const Window& w, std::ostream* os)
{
    *os << "{records " << w.records << ", first " << w.first << ", shown " << w.shown
        << ", per screen " << w.perScreen << "}";
}

TEST(KlinePaneData, NewPaneShowsNothingWith96BarsPerScreen)
{
    EXPECT_EQ(windowOf(KlinePaneData{}), (Window{0, 0, 0, 96}));
}

struct AppendCase {
    const char* name;
    int32_t history;          // records already there
    int32_t scrollBy;         // scroll step before appending
    int32_t arrayLength;      // records offered
    int32_t count;            // count passed
    int32_t expectedOld;
    Window expected;
};

class KlinePaneAppend : public testing::TestWithParam<AppendCase> {};

TEST_P(KlinePaneAppend, MovesTheWindowToTheNewestBar)
{
    const AppendCase& c = GetParam();
    KlinePaneData pane;
    if (c.history > 0)
        pane.addData(numberedBars(c.history), c.history);
    // The argument is a step added to the current first index, not an index: after 200 bars the
    // window starts at 104, and -54 moves it to 50.
    pane.setFirstIndex(c.scrollBy);
    EXPECT_EQ(pane.addData(numberedBars(c.arrayLength, 1000), c.count), c.expectedOld);
    EXPECT_EQ(windowOf(pane), c.expected);
    EXPECT_EQ(static_cast<int32_t>(pane.records().size()), c.expected.records);
}

// With 201 records the newest window starts at 201 - 96 = 105. A start of 50 jumps there, while a
// start of 104 + 46 = 150 is already past it and stays, showing 201 - 150 = 51 bars. The last two
// cases fix how the count is read: 1 takes a single record, but 2 takes the whole array of three.
INSTANTIATE_TEST_SUITE_P(
    Cases, KlinePaneAppend,
    testing::Values(
        AppendCase{"fifty_into_empty", 0, 0, 50, 50, 0, {50, 0, 50, 96}},
        AppendCase{"two_hundred_into_empty", 0, 0, 200, 200, 0, {200, 104, 96, 96}},
        AppendCase{"one_more_bar", 200, 0, 1, 1, 200, {201, 105, 96, 96}},
        AppendCase{"scrolled_back_jumps_forward", 200, -54, 1, 1, 200, {201, 105, 96, 96}},
        AppendCase{"scrolled_ahead_stays", 200, 46, 1, 1, 200, {201, 150, 51, 96}},
        AppendCase{"count_one_appends_the_first_only", 0, 0, 3, 1, 0, {1, 0, 1, 96}},
        AppendCase{"count_two_appends_all_three", 0, 0, 3, 2, 0, {3, 0, 3, 96}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KlinePaneData, ScrollingBackFromTheNewestBarsShowsFewer)
{
    KlinePaneData pane;
    pane.addData(numberedBars(200), 200);
    pane.setFirstIndex(-54);
    EXPECT_EQ(windowOf(pane), (Window{200, 50, 96, 96}));
    // The step counts from 50, giving 150, and just 50 of the 200 records remain to the right of
    // it.
    pane.setFirstIndex(100);
    EXPECT_EQ(windowOf(pane), (Window{200, 150, 50, 96}));
}

struct ZoomCase {
    const char* name;
    int32_t records;
    std::vector<int32_t> startSteps;  // steps taken before, to reach the starting zoom
    int32_t step;
    int32_t repeat;
    std::vector<int32_t> expectedPerScreen;  // after each repeat
};

class KlinePaneZoom : public testing::TestWithParam<ZoomCase> {};

TEST_P(KlinePaneZoom, StepsBarsPerScreenWithinItsLimits)
{
    const ZoomCase& c = GetParam();
    KlinePaneData pane;
    if (c.records > 0)
        pane.addData(numberedBars(c.records), c.records);
    for (int32_t s : c.startSteps)
        pane.changeLineNum(s);
    std::vector<int32_t> seen;
    for (int32_t k = 0; k < c.repeat; ++k) {
        // The first index may go below zero here: with no records, the first step in gives 0 - 92
        // = -92.
        pane.changeLineNum(c.step);
        seen.push_back(pane.lineCountOfPerScreen());
        // A zoom always jumps to the newest bars.
        EXPECT_EQ(pane.firstLineIndex(), c.records - pane.lineCountOfPerScreen());
    }
    EXPECT_EQ(seen, c.expectedPerScreen);
}

// A step changes the count by four bars. 21 steps in give 96 - 84 = 12, where further steps have
// no effect. Stepping out stops once the screen holds at least the records: with 98 of them 96
// grows to 100 and stays, with 40 it never leaves 96.
INSTANTIATE_TEST_SUITE_P(
    Cases, KlinePaneZoom,
    testing::Values(
        ZoomCase{"in_six_times", 0, {}, 1, 6, {92, 88, 84, 80, 76, 72}},
        ZoomCase{"in_stops_at_twelve", 0, std::vector<int32_t>(21, 1), 1, 2, {12, 12}},
        ZoomCase{"out_stops_past_the_record_count", 98, {}, -1, 2, {100, 100}},
        ZoomCase{"out_with_few_records_keeps_96", 40, {}, -1, 1, {96}},
        ZoomCase{"zero_step_changes_nothing", 0, {}, 0, 1, {96}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KlinePaneData, ZoomOnAShortHistoryLeavesANegativeFirstBarUntilDrawn)
{
    KlinePaneData pane;
    pane.addData(numberedBars(40), 40);
    pane.changeLineNum(-1);
    // 40 - 96 = -56 is kept as the first index, yet the visible range runs from 0 to 40, so a loop
    // over it does not index below the records.
    EXPECT_EQ(windowOf(pane), (Window{40, -56, 40, 96}));
    EXPECT_EQ(pane.visibleBegin(), 0);
    EXPECT_EQ(pane.visibleEnd(), 40);
    pane.clampFirstIndex();
    EXPECT_EQ(pane.firstLineIndex(), 0);
}

TEST(KlinePaneData, AWindowScrolledBeyondTheRecordsShowsNothing)
{
    KlinePaneData pane;
    pane.addData(numberedBars(50), 50);
    pane.setFirstIndex(60);
    // The number shown is the plain difference 50 - 60. A loop must use the visible range instead,
    // whose two ends meet at 60 and make it empty.
    EXPECT_EQ(pane.curKLineNum(), -10);
    EXPECT_EQ(pane.visibleBegin(), 60);
    EXPECT_EQ(pane.visibleEnd(), 60);
}

TEST(KlinePaneData, ClearDataKeepsTheZoomLevel)
{
    KlinePaneData pane;
    pane.addData(numberedBars(200), 200);
    // Nine steps of four bars bring 96 down to 60, a value that a reset to the default would
    // visibly undo.
    for (int k = 0; k < 9; ++k)
        pane.changeLineNum(1);
    ASSERT_EQ(pane.lineCountOfPerScreen(), 60);
    pane.clearData();
    EXPECT_EQ(windowOf(pane), (Window{0, 0, 0, 60}));
    EXPECT_TRUE(pane.records().empty());
}

TEST(KlinePaneData, UpdateLastDataReplacesTheNewestRecordOnly)
{
    KlinePaneData pane;
    IndicatorBar bar;
    bar.closePrice = 77;
    // With no record to replace, the call must leave the pane empty rather than append the bar.
    pane.updateLastData(bar);
    EXPECT_TRUE(pane.records().empty());

    pane.addData(numberedBars(3), 3);
    pane.updateLastData(bar);
    ASSERT_EQ(pane.records().size(), 3u);
    EXPECT_EQ(pane.records()[1].closePrice, 1);
    EXPECT_EQ(pane.records()[2].closePrice, 77);
}

TEST(KlinePaneData, InitWithObjectTakesOverWindowAndRecords)
{
    KlinePaneData price;
    price.addData(numberedBars(300), 300);
    price.setCxPerLine(7.5f);
    ASSERT_EQ(windowOf(price), (Window{300, 204, 96, 96}));

    KlinePaneData indicator;
    indicator.initWithObject(price);
    EXPECT_EQ(windowOf(indicator), windowOf(price));
    EXPECT_EQ(indicator.cxPerLine(), 7.5f);
    ASSERT_EQ(indicator.records().size(), 300u);
    for (int32_t i = 0; i < 300; ++i)
        EXPECT_EQ(indicator.records()[i].closePrice, i);
}

TEST(KlinePaneData, GetKLineDataAppendsEverythingAndReportsTheSmallerCount)
{
    KlinePaneData pane;
    pane.addData(numberedBars(5), 5);
    std::vector<IndicatorBar> buffer(2);
    // The buffer is appended to, not overwritten: 2 + 5 = 7 elements, although 3 were asked for
    // and 3 is returned. The return value is the smaller of the request and the record count, so
    // it does not tell how far the buffer grew.
    EXPECT_EQ(pane.getKLineData(buffer, 3), 3);
    EXPECT_EQ(buffer.size(), 7u);
    EXPECT_EQ(pane.getKLineData(buffer, 9), 5);
}

// ---------------------------------------------------------------------------------------
// Bar positions.

TEST(PaneGeometry, AFullWindowFillsThePlotAreaFromLeftToRight)
{
    // View 1040 wide: 960 px for 96 bars, 10 px each.
    const float cx = pixelsPerBar(1040, 96);
    EXPECT_EQ(cx, 10.0f);
    // The plot starts at x = 60, and bar 104 is the first of the 96 that end before index 200. Bar
    // 199 lies 95 slots further right: 60 + 95 * 10 = 1010.
    EXPECT_EQ(barSlotLeft(cx, 96, 200, 104), 60);
    EXPECT_EQ(barSlotLeft(cx, 96, 200, 199), 1010);  // its slot ends at 1040 - 20
}

TEST(PaneGeometry, AShortWindowIsRightAligned)
{
    const float cx = pixelsPerBar(1040, 96);
    // Ten bars leave 86 of the 96 slots empty on the left, so bar 0 starts 86 slots into the plot.
    EXPECT_EQ(barSlotLeft(cx, 96, 10, 0), 60 + 86 * 10);
    EXPECT_EQ(barSlotLeft(cx, 96, 10, 9), 1010);
}

TEST(PaneGeometry, SlotsDoNotDriftOverAWholeScreen)
{
    // Adding a truncated step bar after bar would lose up to a pixel per bar; each slot is
    // computed on its own instead, so the newest slot ends at the plot's right edge.
    for (float width : {800.0f, 1023.0f, 1366.0f, 1917.0f}) {
        for (int32_t perScreen : {12, 96, 100, 300}) {
            const float cx = pixelsPerBar(width, perScreen);
            const int32_t end = 500;
            int32_t previous = barSlotLeft(cx, perScreen, end, end - perScreen);
            EXPECT_EQ(previous, 60);
            for (int32_t i = end - perScreen + 1; i < end; ++i) {
                const int32_t x = barSlotLeft(cx, perScreen, end, i);
                // Whole-pixel positions of a fractional step lie a rounded-down or rounded-up step
                // apart. At width 1023 with 96 bars the step is 943 / 96, about 9.8, so the gaps
                // are 9 or 10.
                EXPECT_GE(x - previous, static_cast<int32_t>(std::floor(cx)));
                EXPECT_LE(x - previous, static_cast<int32_t>(std::ceil(cx)));
                previous = x;
            }
            // One pixel of tolerance covers the fraction dropped from the last slot's left edge.
            EXPECT_NEAR(previous + cx, width - 20, 1.0f) << width << " " << perScreen;
        }
    }
}

TEST(PaneGeometry, NoSlotsGiveNoWidth)
{
    // A count of zero must give a width of zero instead of an infinite quotient.
    EXPECT_EQ(pixelsPerBar(800, 0), 0.0f);
}

}  // namespace
}  // namespace nuvela
