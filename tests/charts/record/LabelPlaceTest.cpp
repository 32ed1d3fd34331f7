// Where labels stand: a text kept whole inside its room, a time axis thinned so that no two
// labels touch, the box under the cursor's time covering whole the labels it meets, a
// read-out row giving way in a narrow chart, and a pane's title kept on one side of the frame
// line between the label column and the plot.
#include "charts/record/LabelPlace.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuvela {
namespace {

TEST(LabelPlace, ATextMovesInwardOnlyAsFarAsAnEdgeNeeds) {
    const struct {
        double preferred, width, low, high, left;
    } cases[] = {
        {100, 50, 0, 300, 100},  // room enough: where it was asked
        {280, 50, 0, 300, 250},  // past the right edge: ends on it
        {-20, 50, 0, 300, 0},    // past the left edge: starts on it
        {250, 50, 0, 300, 250},  // ends exactly on the edge
        {120, 80, 60, 124, 60},  // wider than the room: from its left end
        {120, 64, 60, 124, 60},  // exactly as wide as the room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preferred << " " << c.width << " in " << c.low << ".." << c.high);
        EXPECT_DOUBLE_EQ(LabelPlace::inside(c.preferred, c.width, c.low, c.high), c.left);
    }
}

using Span = LabelPlace::Span;

// Labels 30 px wide: an axis keeps 4 px between two of them; a scale's column (labels 12 px
// high, none through the title) keeps them from overlapping.
TEST(LabelPlace, LabelsAreThinnedSoThatNoTwoTouch) {
    const struct {
        const char* name;
        std::vector<Span> labels;
        std::vector<std::size_t> kept;
        double gap;
        std::vector<bool> stands;
    } cases[] = {
        {"room for all", {{0, 30}, {40, 30}, {80, 30}}, {}, 4, {true, true, true}},
        {"exactly the gap", {{0, 30}, {34, 30}, {68, 30}}, {}, 4, {true, true, true}},
        {"a pixel short: every other one", {{0, 30}, {33, 30}, {66, 30}, {99, 30}}, {}, 4, {true, false, true, false}},
        {"columns a third of a label apart", {{0, 30}, {12, 30}, {24, 30}, {36, 30}, {48, 30}, {60, 30}, {72, 30}},
         {}, 4, {true, false, false, true, false, false, true}},
        {"the close always stands", {{0, 30}, {40, 30}, {80, 30}, {100, 30}}, {3}, 4, {true, true, false, true}},
        {"the close before a label that would touch it", {{0, 30}, {40, 30}, {70, 30}}, {2}, 4, {true, false, true}},
        {"the close alone", {{0, 30}}, {0}, 4, {true}},
        {"a chart narrower than one label", {{-5, 30}, {-2, 30}}, {}, 4, {true, false}},
        {"no labels", {}, {}, 4, {}},
        // A scale's column, bottom up: rows 10 px apart, the title kept on the third row.
        {"a column through a title", {{0, 12}, {10, 12}, {20, 14}, {30, 12}, {40, 12}}, {2}, 0,
         {true, false, true, false, true}},
        {"a column whose rows hold its labels", {{0, 12}, {15, 12}, {30, 12}}, {}, 0, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<bool> stands = LabelPlace::thinned(c.labels, c.kept, c.gap);
        EXPECT_EQ(stands, c.stands);
        // Whatever stands keeps the gap.
        const Span* before = nullptr;
        for (std::size_t i = 0; i < stands.size(); ++i) {
            if (!stands[i]) continue;
            if (before) {
                EXPECT_GE(c.labels[i].left, before->right() + c.gap) << i;
            }
            before = &c.labels[i];
        }
    }
}

// A volume scale of a short chart, bottom up: labels 12 px high every 15 px and the top one
// (the scale's maximum) 5 px above the one before; a pane's scale around its title.
TEST(LabelPlace, AColumnOfLabelsKeepsThoseThatDoNotOverlap) {
    using Row = LabelPlace::Row;
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::size_t> kept;
        std::vector<bool> stands;
    } cases[] = {
        {"rows that hold their labels", {{200, 12}, {185, 12}, {170, 12}}, {}, {true, true, true}},
        {"the maximum kept over the one under it", {{200, 12}, {185, 12}, {170, 12}, {155, 12}, {140, 12}, {135, 12}},
         {5}, {true, true, true, true, false, true}},
        {"rows closer than a label", {{200, 12}, {190, 12}, {180, 12}, {170, 12}}, {}, {true, false, true, false}},
        {"a title kept in the middle", {{200, 12}, {189, 12}, {178, 14}, {167, 12}, {156, 12}}, {2},
         {true, false, true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LabelPlace::thinnedColumn(c.rows, c.kept), c.stands);
    }
}

// The cursor's time "10:01" (30 px) beside axis labels 30 px wide: the box under it takes whole
// every label that comes within the axis gap of it, so no part of a label shows beside it.
TEST(LabelPlace, TheBoxUnderTheCursorTimeCoversWholeTheLabelsItMeets) {
    const struct {
        const char* name;
        Span time;
        std::vector<Span> labels;
        Span box;
    } cases[] = {
        {"clear of every label", {100, 30}, {{0, 30}, {200, 30}}, {99, 32}},
        {"a label just left of it", {103, 30}, {{100, 30}, {200, 30}}, {99, 35}},
        {"a label just right of it", {95, 30}, {{100, 30}}, {94, 37}},
        {"two labels under it", {100, 30}, {{80, 30}, {114, 30}}, {79, 66}},
        {"a label 3 px away: too close to read apart", {100, 30}, {{133, 30}}, {99, 65}},
        {"a label 4 px away stays", {100, 30}, {{134, 30}}, {99, 32}},
        // Labels closer together than the axis keeps them: the one the box reaches into too.
        {"labels that touch", {100, 30}, {{120, 30}, {150, 30}}, {99, 82}},
        {"no labels", {10, 30}, {}, {9, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Span box = LabelPlace::cover(c.time, c.labels);
        EXPECT_DOUBLE_EQ(box.left, c.box.left);
        EXPECT_DOUBLE_EQ(box.width, c.box.width);
        // No label is cut by the box: wholly under it or wholly beside it.
        for (const Span& label : c.labels) {
            const bool under = label.left >= box.left && label.right() <= box.right();
            const bool beside = label.right() <= box.left || label.left >= box.right();
            EXPECT_TRUE(under || beside) << label.left;
        }
    }
}

// A read-out of three items (KDJ: 25 px each) and of three wider ones (MACD: 75, 60 and 75 px,
// 50, 40 and 50 with fewer decimals), stepping 80 px from x 100, in the plot from 64.
TEST(LabelPlace, AReadOutRowGivesWayAsANarrowChartNeeds) {
    using Place = LabelPlace::RowPlace;
    const std::vector<double> kdj{25, 25, 25};
    const std::vector<double> macd{75, 60, 75};
    const std::vector<double> macdShort{50, 40, 50};
    const struct {
        const char* name;
        std::vector<double> widths, shortWidths;
        double right;
        std::vector<Place> places;
    } cases[] = {
        {"a wide chart: at their steps", kdj, kdj, 1000, {{100, 0, false}, {180, 0, false}, {260, 0, false}}},
        {"the last ends on the frame", kdj, kdj, 285, {{100, 0, false}, {180, 0, false}, {260, 0, false}}},
        {"side by side from 100", kdj, kdj, 250, {{100, 0, false}, {133, 0, false}, {166, 0, false}}},
        {"side by side from the plot's left", kdj, kdj, 160, {{64, 0, false}, {97, 0, false}, {130, 0, false}}},
        {"two rows", kdj, kdj, 125, {{64, 0, false}, {97, 0, false}, {64, 1, false}}},
        {"a row each", kdj, kdj, 90, {{64, 0, false}, {64, 1, false}, {64, 2, false}}},
        {"items wider than a step", macd, macdShort, 1000, {{100, 0, false}, {183, 0, false}, {251, 0, false}}},
        {"shortened decimals in one row", macd, macdShort, 225, {{64, 0, true}, {122, 0, true}, {170, 0, true}}},
        // Two rows either way: the full decimals.
        {"two rows of full values", macd, macdShort, 215, {{64, 0, false}, {147, 0, false}, {64, 1, false}}},
        // Three rows full, two shortened: the shortened ones.
        {"two rows of shortened values", macd, macdShort, 165, {{64, 0, true}, {122, 0, true}, {64, 1, true}}},
        // Wider than the room either way: the shortened text shows the most of it.
        {"wider than the whole room", {200}, {150}, 150, {{64, 0, true}}},
        {"nothing to read", {}, {}, 150, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Place> places =
            LabelPlace::readOut(c.widths, c.shortWidths, {.start = 100, .step = 80, .left = 64, .right = c.right});
        EXPECT_EQ(places, c.places);
    }
}

// A pane whose label column runs to the frame line at 60 and whose plot ends at 183 (the
// narrowest chart).
TEST(LabelPlace, ATitleStaysOnOneSideOfTheFrameLine) {
    const LabelPlace::PaneRoom pane{.columnLeft = 0, .frameLine = 60, .plotRight = 183};
    const struct {
        double preferred, width;
        LabelPlace::Title place;
    } cases[] = {
        {30, 25, {30, 25}},    // "KDJ" in the label column where it stands
        {30, 28, {30, 28}},    // ends two pixels clear of the line
        {30, 29, {62, 29}},    // one pixel more: into the plot, two pixels clear of the line
        {30, 58, {62, 58}},    // "KDJ(9,3,3)": the whole title in the plot
        {4, 54, {4, 54}},      // a long name from the column's start
        {30, 119, {62, 119}},  // as wide as the plot leaves room for
        {30, 150, {62, 119}},  // wider: cut to the plot, clear of the right frame line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px from " << c.preferred);
        const LabelPlace::Title place = LabelPlace::title(c.preferred, c.width, pane);
        EXPECT_DOUBLE_EQ(place.left, c.place.left);
        EXPECT_DOUBLE_EQ(place.room, c.place.room);
    }
    // A plot narrower than the clearances takes nothing.
    EXPECT_DOUBLE_EQ(LabelPlace::title(30, 58, {.columnLeft = 0, .frameLine = 60, .plotRight = 63}).room, 0);
}

}  // namespace
}  // namespace nuvela
