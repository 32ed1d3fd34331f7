// The floating K-line bar box: rows, the change and percent against the reference close,
// the time or weekday line, and the rows as they reach the screen.
#include "charts/kit/LeftHQView.h"

#include "BoxFixture.h"
#include "BoxPixels.h"
#include "WireTime.h"
#include "charts/support/RecordingChartPainter.h"
#include "shell/kit/CocoaColor.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuvela {
namespace {

using testing_charts::grabbed;
using testing_charts::hasPixelNear;
using testing_charts::RecordingChartPainter;
using testing_charts::wire;

using testing_charts::kCyan;
using testing_charts::kOrange;
using testing_charts::kRed;
using testing_charts::kWhite;
using testing_charts::kYellow;
using testing_charts::Row;

// Feeds one bar at a time and reads the box back from a recorder or from a grabbed image.
// setKlineData takes the bar, the reference close and a period type, and the type alone decides
// whether the second line shows a clock or a weekday.
class LeftHQViewTest : public testing_charts::SelectedProductTest {
protected:
    // Without a parent the box has no size of its own. The default frame gives it the 90 by 360
    // that the expected places and pixels rely on.
    LeftHQViewTest() { box.setGeometry(LeftHQView::defaultFrame()); }

    void expectRows(const std::vector<Row>& rows) const {
        // A new recorder for each call, so loops that lay the box out several times do not find
        // two texts at one height.
        RecordingChartPainter p;
        box.layOut(p);
        for (const Row& row : rows) {
            const auto text = p.textAt(row.y);
            ASSERT_TRUE(text.has_value()) << "no single text at y " << row.y;
            EXPECT_EQ(text->text.toStdString(), row.text) << "y " << row.y;
            EXPECT_EQ(text->topLeft.x(), row.x) << row.text;
            EXPECT_EQ(text->color, row.color) << row.text;
            EXPECT_EQ(text->pixelSize, row.size) << row.text;
        }
    }

    // The prices surround 345000, the reference used in most tests here: the open equals it, the
    // high is above and the low below. One bar thus shows white, red and cyan, and the close is
    // left to the caller.
    static _tKLine bar(int64_t close) {
        _tKLine b;
        b.time = wire(2026, 12, 11, 14, 30, 0);  // a Friday
        b.openPrice = 345000;
        b.highPrice = 346000;
        b.lowPrice = 344000;
        b.closePrice = close;
        b.acceptVol = 1200;
        b.holdVol = 80000;
        b.acceptMoney = 777;
        b.avPrice = 345100;
        return b;
    }

    LeftHQView box;
};

TEST_F(LeftHQViewTest, AMinuteBarShowsEveryRow) {
    select(2);
    box.setKlineData(bar(345150), 345000, 11);
    // The change is 345150 - 345000 = 150, shown as "1.50", and 150 / 345000 is 0.043 percent,
    // shown as "0.04". The percent line starts at 90 - 16 - 8 * 4.5 = 38, where 4.5 is one whole
    // digit plus a fixed 3.5 for the rest.
    expectRows({
        {0, "2026-12-11", 5, kYellow, 13},
        {20, "14:30", 25, kYellow, 15},
        {40, "开盘", 5, kOrange, 18},
        {60, "3450.00", 90 - 8 * 6, kWhite, 12},
        {75, "最高", 5, kOrange, 18},
        {95, "3460.00", 90 - 8 * 6, kRed, 12},
        {110, "最低", 5, kOrange, 18},
        {130, "3440.00", 90 - 8 * 6, kCyan, 12},
        {145, "收盘", 5, kOrange, 18},
        {165, "3451.50", 90 - 8 * 6, kRed, 12},
        {180, "成交量", 5, kOrange, 18},
        {200, "1200", 90 - 8 * 4, kYellow, 12},
        {215, "持仓量", 5, kOrange, 18},
        {235, "80000", 90 - 8 * 5, kYellow, 12},
        {250, "结算价", 5, kOrange, 18},
        {270, "3451.00", 90 - 8 * 6, kRed, 12},
        {285, "涨跌", 5, kOrange, 18},
        {305, "1.50", 90 - 8 - 8 * 3, kRed, 12},
        {320, "涨幅", 5, kOrange, 18},
        {340, "↑0.04%", 90 - 16 - 8 * (1 + 3.5), kRed, 12},
    });
}

TEST_F(LeftHQViewTest, ChangeAndPercentAgainstTheReference) {
    // Signs and arrows do not move a number: "-10" is placed by its two digits, and "0.00%" starts
    // where "↓-1.00%" does. More whole digits do: the three of 150 make 6.5 steps and a start at
    // 22. Without a reference the percent line takes the place of the change line.
    const struct {
        uint32_t dot;
        int64_t close, reference;
        const char* change;
        qreal changeX;
        const char* percent;
        qreal percentX;
        QColor color;
    } cases[] = {
        {0, 1000, 1000, "0", 90 - 8 - 8, "0.00%", 90 - 16 - 8 * 4.5, kWhite},
        {2, 1000, 1000, "0.00", 90 - 8 - 8, "0.00%", 90 - 16 - 8 * 4.5, kWhite},
        {0, 990, 1000, "-10", 90 - 8 - 16, "↓-1.00%", 90 - 16 - 8 * 4.5, kCyan},
        {2, 345678, 345528, "1.50", 90 - 8 - 24, "↑0.04%", 90 - 16 - 8 * 4.5, kRed},
        {1, 2500, 1000, "150.0", 90 - 8 - 32, "↑150.00%", 90 - 16 - 8 * 6.5, kRed},
        {0, 1000, 0, "--", 90 - 8 - 16, "--", 90 - 8 - 16, kWhite},  // no previous bar
    };
    for (const auto& c : cases) {
        // The product is picked before the layout in each round, since its decimals shape the
        // change text. The percent keeps two decimals for each of them.
        select(c.dot);
        box.setKlineData(bar(c.close), c.reference, 13);
        expectRows({{305, c.change, c.changeX, c.color, 12}, {340, c.percent, c.percentX, c.color, 12}});
    }
}

TEST_F(LeftHQViewTest, PercentTexts) {
    EXPECT_EQ(LeftHQView::changePercentText(1015, 1000).toStdString(), "↑1.50%");
    EXPECT_EQ(LeftHQView::changePercentText(990, 1000).toStdString(), "↓-1.00%");
    EXPECT_EQ(LeftHQView::changePercentText(1000, 1000).toStdString(), "0.00%");
    EXPECT_EQ(LeftHQView::changePercentText(1000, 0).toStdString(), "--");
    // The difference is divided by the size of the reference: from -1000 to -990 is a rise of 10
    // over 1000. Dividing by the signed reference would turn it into a fall.
    EXPECT_EQ(LeftHQView::changePercentText(-990, -1000).toStdString(), "↑1.00%");
    // (1 - 3) / 3 is -66.666 percent, so the second decimal is rounded and not cut.
    EXPECT_EQ(LeftHQView::changePercentText(1, 3).toStdString(), "↓-66.67%");
}

TEST_F(LeftHQViewTest, DayPeriodsShowTheWeekday) {
    // 20 and 21 stand on either side of the switch from clock to weekday. The text size changes
    // along with it, from 15 to 16.
    const struct {
        int32_t type;
        const char* text;
        int size;
    } cases[] = {
        {11, "14:30", 15}, {20, "14:30", 15}, {21, "星期五", 16}, {22, "星期五", 16}, {25, "星期五", 16},
    };
    for (const auto& c : cases) {
        box.setKlineData(bar(1), 1, c.type);
        expectRows({{20, c.text, 25, kYellow, c.size}});
    }
    box.setKlineData(_tKLine{}, 0, 21);  // no bar yet
    // An empty bar has time 0, which both lines show as "0". The second keeps size 16, so the size
    // follows the period type and not the text.
    expectRows({{0, "0", 5, kYellow, 13}, {20, "0", 25, kYellow, 16}});
}

TEST_F(LeftHQViewTest, RowsReachTheScreenInTheirColours) {
    select(2);
    // This close is 100 below the reference, so the close, change and percent rows turn cyan,
    // while the open, high, low and settlement keep the colours they have in the minute bar.
    box.setKlineData(bar(344900), 345000, 21);
    const QImage image = grabbed(box);
    ASSERT_EQ(image.size(), QSize(90, 360));
    EXPECT_EQ(image.pixelColor(0, 0), kWhite);
    EXPECT_EQ(image.pixelColor(89, 359), kWhite);
    const struct {
        int y;
        int x;
        QColor color;
    } rows[] = {
        {1, 5, kYellow},    // date
        {21, 25, kYellow},  // weekday
        {41, 5, kOrange},   // label
        {61, 40, kWhite},   // open at the reference
        {96, 40, kRed},     // high
        {131, 40, kCyan},   // low
        {166, 40, kCyan},   // close below
        {201, 56, kYellow}, // volume
        {236, 48, kYellow}, // open interest
        {271, 40, kRed},    // settlement above
        {306, 50, kCyan},   // change
        {341, 20, kCyan},   // percent
    };
    for (const auto& row : rows) {
        // The band runs from the row's x to column 87 and is 13 pixels high, which keeps it clear
        // of both the outline and the next row.
        EXPECT_TRUE(hasPixelNear(image, QRect(row.x, row.y, 88 - row.x, 13), row.color)) << "row at y " << row.y;
    }
    EXPECT_TRUE(testing_charts::allBlack(image, QRect(88, 2, 1, 356)));  // nothing runs into the outline
    EXPECT_FALSE(hasPixelNear(image, QRect(40, 131, 48, 13), kRed, 40));
    // The high and low rows are checked against each other's colour, so a swap of the two would
    // fail here. The tolerance of 40 also catches softened pixels.
    EXPECT_FALSE(hasPixelNear(image, QRect(40, 96, 48, 13), kCyan, 40));
}

}  // namespace
}  // namespace nuvela
