// Which toolbar items stand in a row and which go to the overflow menu at its end: every
// item where the row holds them all, else those that fit beside the overflow button, never
// ending on a separator.
#include "foundation/ToolbarFit.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuvela {
namespace {

using Item = ToolbarFit::Item;

// Three buttons, a separator, two more: 40, 40, 52, 9, 20, 40 wide, 5 apart from x 100, so
// ending at 140, 185, 242, 256, 281 and 326.
const std::vector<Item> kItems = {{40}, {40}, {52}, {9, true}, {20}, {40}};

TEST(ToolbarFitTest, ItemsStandWhileTheyFitAndTheRestGoToTheMenu) {
    struct Case {
        const char* what;
        int right;
        ToolbarFit::Row row;
    };
    const Case cases[] = {
        {"room to spare: no overflow button", 400, {6, false}},
        {"the last item ends at the row's end", 326, {6, false}},
        // A pixel short: the 20-px button ends the row at 325, so the items end by 300.
        {"a pixel short: the button takes the last item's room", 325, {5, true}},
        {"a separator never ends the row", 300, {3, true}},
        {"the button beside the first items", 220, {2, true}},
        {"room for the button alone", 125, {0, true}},
        {"no room at all", 50, {0, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolbarFit::fit(kItems, 5, 100, c.right, 20), c.row) << c.what;
    }
    EXPECT_EQ(ToolbarFit::fit({}, 5, 100, 50, 20), (ToolbarFit::Row{0, false})) << "no items";
}

// Whatever the row's end: the items standing end before the overflow button, none more
// would, the row never ends on a separator, and the button shows exactly when an item is
// left out.
TEST(ToolbarFitTest, EveryRowEndHoldsAsManyItemsAsFitBesideTheButton) {
    constexpr int kGap = 5;
    constexpr int kLeft = 100;
    constexpr int kButton = 20;
    for (int right = 0; right <= 420; ++right) {
        const ToolbarFit::Row row = ToolbarFit::fit(kItems, kGap, kLeft, right, kButton);
        int end = kLeft - kGap;
        for (std::size_t i = 0; i < row.shown; ++i) end += kGap + kItems[i].width;
        EXPECT_EQ(row.overflow, row.shown < kItems.size()) << right;
        if (!row.overflow) {
            EXPECT_LE(end, right) << right;
            continue;
        }
        if (row.shown > 0) {
            EXPECT_LE(end + kGap + kButton, right) << right;
            EXPECT_FALSE(kItems[row.shown - 1].separator) << right;
        }
        // The next item that is not a separator would not fit beside the button.
        std::size_t next = row.shown;
        int nextEnd = end;
        while (next < kItems.size() && kItems[next].separator) nextEnd += kGap + kItems[next++].width;
        if (next < kItems.size()) {
            EXPECT_GT(nextEnd + kGap + kItems[next].width, right - kButton - kGap) << right;
        }
    }
}

}  // namespace
}  // namespace nuvela
