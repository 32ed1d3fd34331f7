// The K-line bar box's forms: the design's column where the chart holds it, then a smaller
// line, two columns, rows on one line, each only where it fits the room the chart leaves.
#include "charts/record/BarBoxLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace nuvela {
namespace {

constexpr double kOneLineWidth = 110;  // a 3-character label and an 8-digit value at 12 px

struct Form {
    int32_t columns;
    BarBoxLayout::Line line;
    bool operator==(const Form&) const = default;
};

std::optional<Form> formOf(double width, double height) {
    const auto layout = BarBoxLayout::of(width, height, kOneLineWidth);
    if (!layout) return std::nullopt;
    return Form{layout->columns, layout->line};
}

// The rooms the K-line page's chart leaves the box (the chart is the page less the 316 px
// column, the page the window less the 64 px title bar; the box stands at x 1, y 20).
TEST(BarBoxLayoutTest, EachRoomTakesTheFirstFormThatFits) {
    struct Case {
        const char* what;
        double width, height;
        std::optional<Form> form;
    };
    const Case cases[] = {
        {"800x600: the design's column", 483, 516, Form{1, BarBoxLayout::kStacked}},
        {"620x500", 303, 416, Form{1, BarBoxLayout::kStacked}},
        {"exactly the design's 360 px", 483, 360, Form{1, BarBoxLayout::kStacked}},
        {"1600x420: a smaller line keeps one column", 1283, 336, Form{1, BarBoxLayout::kSmallStacked}},
        {"900x360: two columns", 583, 276, Form{2, BarBoxLayout::kStacked}},
        {"two columns with the smaller line", 583, 210, Form{2, BarBoxLayout::kSmallStacked}},
        {"500x300: a narrow chart keeps one column, rows on one line", 183, 216, Form{1, BarBoxLayout::kOneLine}},
        {"short and wide: two columns of one-line rows", 583, 150, Form{2, BarBoxLayout::kOneLine}},
        {"shorter: three", 1283, 100, Form{3, BarBoxLayout::kOneLine}},
        {"too short for any form", 1283, 80, std::nullopt},
        {"too narrow for one-line rows", 100, 200, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formOf(c.width, c.height), c.form) << c.what;
    }
}

TEST(BarBoxLayoutTest, TheDesignsBoxAndItsRows) {
    const BarBoxLayout box = BarBoxLayout::full();
    EXPECT_EQ(box.width(), 90);
    EXPECT_EQ(box.height(), 360);
    EXPECT_EQ(box.place(0), (BarBoxLayout::Place{0, 90, 40, 60}));
    EXPECT_EQ(box.place(8), (BarBoxLayout::Place{0, 90, 320, 340}));

    const BarBoxLayout two = *BarBoxLayout::of(583, 276, kOneLineWidth);
    EXPECT_EQ(two.height(), 220);
    EXPECT_EQ(two.place(4), (BarBoxLayout::Place{0, 90, 180, 200})) << "volume ends the first column";
    EXPECT_EQ(two.place(5), (BarBoxLayout::Place{90, 180, 40, 60})) << "open interest heads the second";

    const BarBoxLayout oneLine = *BarBoxLayout::of(183, 216, kOneLineWidth);
    EXPECT_EQ(oneLine.width(), kOneLineWidth);
    EXPECT_EQ(oneLine.place(3), (BarBoxLayout::Place{0, kOneLineWidth, 88, 88})) << "the value on its label's line";
}

// Whatever the room: the form chosen fits it, a form of several columns takes at most half
// its width, and every row stands whole in the box, under its header.
TEST(BarBoxLayoutTest, EveryRoomGetsAFormWithEveryRowInside) {
    int shown = 0;
    for (double width = 60; width <= 1300; width += 37) {
        for (double height = 40; height <= 420; height += 7) {
            const auto layout = BarBoxLayout::of(width, height, kOneLineWidth);
            if (!layout) continue;
            ++shown;
            SCOPED_TRACE(testing::Message() << width << "x" << height);
            EXPECT_LE(layout->height(), height);
            EXPECT_LE(layout->width(), layout->columns > 1 ? width / 2 : width);
            for (int32_t row = 0; row < BarBoxLayout::kRows; ++row) {
                const BarBoxLayout::Place place = layout->place(row);
                EXPECT_GE(place.left, 0);
                EXPECT_LE(place.right, layout->width());
                EXPECT_GE(place.labelTop, BarBoxLayout::kHeader);
                EXPECT_LE(place.labelTop + layout->line.step, layout->height() - BarBoxLayout::kFoot);
            }
        }
    }
    EXPECT_GT(shown, 0);
}

}  // namespace
}  // namespace nuvela
