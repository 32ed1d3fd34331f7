// How a chart's height is shared out: every part at its own height where the chart holds
// them, and in a short chart the panes under the price area giving way first.
#include "charts/record/PaneHeights.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuvela {
namespace {

// The K-line chart in the main window at full height and in short windows (the chart is the
// window's height less the 64 px title bar).
TEST(PaneHeights, TheKLinePriceAreaKeepsAUsableHeightAndTheLowerPanesGiveWayFirst) {
    const struct {
        double height;
        double priceBottom, volumeTop, volumeHeight, indicatorTop, indicatorHeight;
    } cases[] = {
        {936, 681, 701, 90, 811, 100},  // 1600x1000: the full layout
        {800, 545, 565, 90, 675, 100},
        {395, 140, 160, 90, 270, 100},  // the least height of the full layout
        {394, 141, 161, 89, 270, 99},   // a pixel less: the panes shrink in proportion
        {356, 141, 161, 71, 252, 79},   // 900x420
        {332, 141, 161, 60, 241, 66},   // the volume pane at its least
        {331, 186, 0, 0, 206, 100},     // a pixel less: the volume pane gave way
        {296, 151, 0, 0, 171, 100},     // 900x360
        {236, 131, 0, 0, 151, 60},      // 500x300: the indicator pane at its least
        {120, 20, 0, 0, 40, 60},        // shorter than any layout: the price area takes none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const KLineHeights rows = KLineHeights::of(c.height);
        EXPECT_DOUBLE_EQ(rows.priceBottom, c.priceBottom);
        EXPECT_EQ(rows.volumeShown(), c.volumeHeight > 0);
        if (rows.volumeShown()) {
            EXPECT_DOUBLE_EQ(rows.volumeTop, c.volumeTop);
            EXPECT_DOUBLE_EQ(rows.volumeHeight, c.volumeHeight);
            EXPECT_DOUBLE_EQ(rows.indicatorBand(), rows.volumeTop + rows.volumeHeight);
        } else {
            EXPECT_DOUBLE_EQ(rows.indicatorBand(), rows.priceBottom);
        }
        EXPECT_DOUBLE_EQ(rows.indicatorTop, c.indicatorTop);
        EXPECT_DOUBLE_EQ(rows.indicatorHeight, c.indicatorHeight);
        // The price area never shrinks below its usable height while a pane could give more.
        if (rows.indicatorHeight > PaneHeights::kLeastPane) {
            EXPECT_GE(rows.priceBottom - KLineHeights::kPriceTop, PaneHeights::kUsablePrice);
        }
        if (c.height >= 236) {
            EXPECT_DOUBLE_EQ(rows.indicatorTop + rows.indicatorHeight, c.height - KLineHeights::kBottom);
        }
    }
}

// The intraday and tick charts: the volume box gives way to the price box.
TEST(PaneHeights, TheDayChartsVolumeBoxGivesWayToThePriceBox) {
    const struct {
        double height;
        double priceBottom, volumeTop;
    } cases[] = {
        {936, 716, 721},  // 1600x1000
        {500, 280, 285},  // the full layout: the price box to H - 220, the volume box from H - 215
        {360, 140, 145},  // its least height
        {356, 140, 145},  // 900x420: the volume box four pixels lower
        {236, 140, 145},  // 500x300
        {190, 110, 115},  // the volume box at its least, the price box what is left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const DayChartHeights rows = DayChartHeights::of(c.height);
        EXPECT_DOUBLE_EQ(rows.priceBottom, c.priceBottom);
        EXPECT_DOUBLE_EQ(rows.volumeTop, c.volumeTop);
        EXPECT_DOUBLE_EQ(rows.volumeBottom, c.height - DayChartHeights::kBottom);
        EXPECT_GE(rows.volumeBottom - rows.volumeTop, PaneHeights::kLeastPane);
    }
}

// The rule itself: the first pane that may leave goes, the others never.
TEST(PaneHeights, OnlyAPaneThatMayLeaveIsLeftOut) {
    const PaneHeights::Pane mayLeave[] = {{90, 20, true}, {100, 20, false}};
    const PaneHeights::Pane stay[] = {{90, 20, false}, {100, 20, false}};
    const PaneHeights left = PaneHeights::share(251, mayLeave);
    EXPECT_EQ(left.panes, (std::vector<double>{0, 100}));
    EXPECT_DOUBLE_EQ(left.price, 131);
    const PaneHeights kept = PaneHeights::share(251, stay);
    EXPECT_EQ(kept.panes, (std::vector<double>{60, 60}));
    EXPECT_DOUBLE_EQ(kept.price, 91);
    const PaneHeights none = PaneHeights::share(300, {});
    EXPECT_TRUE(none.panes.empty());
    EXPECT_DOUBLE_EQ(none.price, 300);
}

}  // namespace
}  // namespace nuvela
