// Where labels stand: a text kept whole inside its room, and a pane's title kept on one side
// of the frame line between the label column and the plot.
#include "charts/record/LabelPlace.h"

#include <gtest/gtest.h>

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
