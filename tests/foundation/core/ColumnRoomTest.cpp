// How a table's columns share its viewport: own widths where they fit, every text whole
// that may not be cut, the room beyond the texts given up first, then the texts that may
// be cut, the last column first.
#include "foundation/ColumnRoom.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace nuvela {
namespace {

TEST(ColumnRoomTest, ColumnsGiveWayInOrderAndKeepTheirTextsWhole) {
    struct Case {
        const char* what;
        std::vector<ColumnRoom::Column> columns;
        int room;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"own widths kept where every text fits", {{80, 60}, {80, 0, true}, {80, 70}, {80, 40}}, 322, {80, 80, 80, 80}},
        {"more room than the widths: nothing grows", {{80, 60}, {80, 40}}, 500, {80, 80}},
        // 335 wanted in 322: the 13 pixels come from the spare 10, 80 and 30 in proportion
        // (1.08, 8.67, 3.25); the pixel the rounding leaves goes to the largest remainder.
        {"a wide text takes the others' spare in proportion", {{80, 70}, {80, 0, true}, {80, 95}, {80, 50}}, 322, {79, 71, 95, 77}},
        // 385 wanted in 322: all 40 spare pixels, then 23 of the English name's text.
        {"spare gone, a column that may be cut gives up its text", {{80, 70}, {80, 130, true}, {80, 95}, {80, 50}}, 322, {70, 107, 95, 50}},
        {"the last column that may be cut gives way first", {{50, 100, true}, {50, 100, true}, {40, 40}}, 200, {100, 60, 40}},
        {"a headline beside a time: the headline yields", {{255, 0, true}, {200, 230}}, 455, {225, 230}},
        {"texts that may not be cut stay whole past the room", {{80, 200}, {80, 0, true}, {80, 200}}, 300, {200, 0, 200}},
        {"no room at all", {{80, 50}, {80, 30, true}}, 0, {50, 0}},
        {"no columns", {}, 300, {}},
    };
    for (const Case& c : cases) {
        const std::vector<int> widths = ColumnRoom::widths(c.columns, c.room);
        EXPECT_EQ(widths, c.widths) << c.what;
        for (std::size_t i = 0; i < widths.size() && i < c.columns.size(); ++i) {
            if (!c.columns[i].mayCut) {
                EXPECT_GE(widths[i], c.columns[i].text) << c.what << ", column " << i;
            }
        }
    }
}

// Whatever the widths and texts, the columns fill no more than the room when the texts
// that may not be cut leave it, and no column is ever narrower than nothing.
TEST(ColumnRoomTest, TheColumnsFitTheRoomWheneverTheWholeTextsDo) {
    for (int room = 0; room <= 400; room += 7) {
        for (int text = 0; text <= 160; text += 23) {
            const std::vector<ColumnRoom::Column> columns = {{80, text}, {80, 130, true}, {80, text / 2}, {120, 0, true}};
            const std::vector<int> widths = ColumnRoom::widths(columns, room);
            const int held = text + text / 2;
            const int sum = std::accumulate(widths.begin(), widths.end(), 0);
            if (held <= room) {
                EXPECT_LE(sum, room) << "room " << room << ", text " << text;
            } else {
                EXPECT_EQ(sum, held) << "room " << room << ", text " << text;
            }
            for (const int width : widths) EXPECT_GE(width, 0);
            EXPECT_GE(widths[0], text);
            EXPECT_GE(widths[2], text / 2);
        }
    }
}

}  // namespace
}  // namespace nuvela
