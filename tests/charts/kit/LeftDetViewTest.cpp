// The floating detail box: every row's text, place and colour, the reference rules, and
// the rows as they reach the screen.
#include "charts/kit/LeftDetView.h"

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

// Holds one box and checks it in two ways: layOut into a recorder gives exact texts, places and
// colours, and a grab gives real pixels. The decimals come from the product picked with select,
// which is global state that the base class clears after each test.
class LeftDetViewTest : public testing_charts::SelectedProductTest {
protected:
    // The box has no parent or layout to size it, so it gets its default frame here. The outline,
    // the right-hand edge of the numbers and the grabbed image depend on that size, 90 by 250.
    LeftDetViewTest() { box.setGeometry(LeftDetView::defaultFrame()); }

    // Each call starts with an empty recorder, so a second layout does not add its rows to those
    // of the first.
    RecordingChartPainter painted() const {
        RecordingChartPainter p;
        box.layOut(p);
        return p;
    }
    void expectRows(const std::vector<Row>& rows) const {
        const RecordingChartPainter p = painted();
        for (const Row& row : rows) {
            const auto text = p.textAt(row.y);
            // ASSERT leaves this helper alone, not the test that called it. It guards the reads
            // below, which need a text to be there.
            ASSERT_TRUE(text.has_value()) << "no single text at y " << row.y;
            EXPECT_EQ(text->text.toStdString(), row.text) << "y " << row.y;
            EXPECT_EQ(text->topLeft.x(), row.x) << row.text;
            EXPECT_EQ(text->color, row.color) << row.text;
            EXPECT_EQ(text->pixelSize, row.size) << row.text;
        }
    }

    // The fields get different values so that a number shown in the wrong row stands out. The
    // average is not stored but given as a difference from the price: 345678 with -1000 makes
    // 344678.
    static _tAcceptMinHQ minute(int64_t price, int64_t averageDif) {
        _tAcceptMinHQ m;
        m.time = wire(2026, 12, 11, 10, 5, 0);
        m.acceptVol = 1234;
        m.holdVol = 56789;
        m.newPrice = price;
        m.avPriceDif = averageDif;
        m.buyPriceDif = 3;
        m.sellPriceDif = 4;
        m.activeVol = 99;
        return m;
    }

    LeftDetView box;
};

TEST_F(LeftDetViewTest, AFedMinuteShowsEveryRow) {
    select(2);
    box.setKlineData(minute(345678, -1000), 345000);
    // A number starts 8 pixels left of x 90 for each digit of its integer value, with the point
    // not counted. 345678 has six digits, so "3456.78" starts at 42. The change row keeps 8 pixels
    // more: 345678 - 345000 = 678, three digits, so "6.78" starts at 58.
    expectRows({
        {0, "2026-12-11", 5, kYellow, 13},
        {20, "10:05", 20, kYellow, 15},
        {40, "最新", 5, kOrange, 18},
        {60, "3456.78", 90 - 8 * 6, kRed, 12},
        {75, "涨跌", 5, kOrange, 18},
        {95, "6.78", 90 - 8 - 8 * 3, kRed, 12},
        {110, "均价", 5, kOrange, 18},
        {130, "3446.78", 90 - 8 * 6, kCyan, 12},
        {145, "现手", 5, kOrange, 18},
        {165, "1234", 90 - 8 * 4, kYellow, 12},
        {180, "持仓量", 5, kOrange, 18},
        {200, "56789", 90 - 8 * 5, kYellow, 12},
    });
    const RecordingChartPainter p = painted();
    ASSERT_EQ(p.outlines.size(), 1u);
    EXPECT_EQ(p.outlines[0].rect, QRectF(0, 0, 90, 250));
    EXPECT_EQ(p.outlines[0].color, kWhite);
    // expectRows looks at the listed heights and would miss a text anywhere else. The total rules
    // out extra ones.
    EXPECT_EQ(p.texts.size(), 12u);
}

TEST_F(LeftDetViewTest, ChangeSignsAndColours) {
    select(2);
    // The digits counted for the place are those of the raw change, not of its text: "0.01" comes
    // from 1, so it starts at 90 - 8 - 8 = 74 although three digits are shown.
    const struct {
        int64_t price;
        const char* price_text;
        const char* change;
        qreal changeX;
        QColor color;
    } cases[] = {
        {346000, "3460.00", "10.00", 90 - 8 - 8 * 4, kRed},
        {344000, "3440.00", "-10.00", 90 - 8 - 8 * 4, kCyan},  // aligned by the magnitude's digits
        {345000, "3450.00", "0.00", 90 - 8 - 8 * 1, kWhite},
        {345001, "3450.01", "0.01", 90 - 8 - 8 * 1, kRed},
    };
    for (const auto& c : cases) {
        // With a difference of 0 the average equals the price, so the row at 130 must repeat the
        // text, place and colour of the row at 60.
        box.setKlineData(minute(c.price, 0), 345000);
        expectRows({{60, c.price_text, 90 - 8 * 6, c.color, 12}, {95, c.change, c.changeX, c.color, 12},
                    {130, c.price_text, 90 - 8 * 6, c.color, 12}});
    }
}

TEST_F(LeftDetViewTest, BeforeAnyFeedAndWithoutReference) {
    select(2);
    // A box that was never fed still lays out its rows: zeros at the place of a one-digit number,
    // and "--" for the change, set as two characters of 8 pixels.
    expectRows({
        {0, "0", 5, kYellow, 13},
        {20, "0", 20, kYellow, 15},
        {60, "0.00", 90 - 8, kWhite, 12},
        {95, "--", 90 - 8 - 16, kWhite, 12},
        {130, "0.00", 90 - 8, kWhite, 12},
        {165, "0", 90 - 8, kYellow, 12},
        {200, "0", 90 - 8, kYellow, 12},
    });
    // A reference of 0 has no change even when a price is shown.
    box.setKlineData(minute(1234, 0), 0);
    // The two rows treat a reference of 0 differently: the price is still compared with it, and
    // 1234 above 0 is red, while the change gives up and stays white.
    expectRows({{95, "--", 90 - 8 - 16, kWhite, 12}, {60, "12.34", 90 - 8 * 4, kRed, 12}});
}

TEST_F(LeftDetViewTest, DecimalsFollowTheSelectedProduct) {
    box.setKlineData(minute(345678, 0), 345000);
    expectRows({{60, "345678", 90 - 8 * 6, kRed, 12}, {95, "678", 90 - 8 - 8 * 3, kRed, 12}});  // no product
    // The box is not fed again after this, so the decimals must be read at layout time and not
    // stored with the record. The same 345678 turns from "345678" into "345.678".
    select(3);
    expectRows({{60, "345.678", 90 - 8 * 6, kRed, 12}, {95, "0.678", 90 - 8 - 8 * 3, kRed, 12}});
}

TEST_F(LeftDetViewTest, ANumberTooWideForItsEstimateMovesLeft) {
    select(2);
    box.setKlineData(minute(345678, -1000), 345000);
    RecordingChartPainter p;
    // This makes the recorder report 7.5 pixels for each character, the point included, which the
    // estimate by digits leaves out.
    p.widthPerCharacter = 7.5;
    box.layOut(p);
    // From its estimated start at 42, seven characters of 7.5 would run to 94.5, past the box. The
    // text is moved so that it ends at 88, which puts its start at 35.5.
    EXPECT_DOUBLE_EQ(p.textAt(60)->topLeft.x(), 90 - 2 - 7 * 7.5);  // "3456.78" ends before the outline
    // Four characters from 58 end at exactly 88, the limit itself, so the estimate stands.
    EXPECT_DOUBLE_EQ(p.textAt(95)->topLeft.x(), 90 - 8 - 8 * 3);    // "6.78" fits where estimated
    EXPECT_DOUBLE_EQ(p.textAt(165)->topLeft.x(), 90 - 2 - 4 * 7.5); // "1234" moves by half a pixel
}

TEST_F(LeftDetViewTest, AMinuteKeepsTheTickOnlyFields) {
    _tAcceptDailyHQ tick;
    tick.time = wire(2026, 12, 11, 9, 0, 0);
    tick.newPrice = 10;
    tick.buyVol = 7;
    tick.sellVol = 8;
    // A full tick goes in first, so that the minute fed afterwards has older values to keep or
    // replace.
    box.setKlineDataDaily(tick, 11);
    EXPECT_EQ(box.shownRecord(), tick);
    box.setKlineData(minute(20, 5), 12);
    const _tAcceptDailyHQ& shown = box.shownRecord();
    // These two survive from the tick, so feeding a minute has to write into the held record and
    // not start a new one.
    EXPECT_EQ(shown.buyVol, 7);
    EXPECT_EQ(shown.sellVol, 8);
    // From here on the values are the minute's: the price goes from 10 to 20, and the reference
    // from 11 to 12.
    EXPECT_EQ(shown.newPrice, 20);
    EXPECT_EQ(shown.avPriceDif, 5);
    EXPECT_EQ(shown.HoldVol, 56789);
    EXPECT_EQ(shown.buyPriceDif, 3);
    EXPECT_EQ(shown.sellPriceDif, 4);
    EXPECT_EQ(box.referencePrice(), 12);
}

TEST_F(LeftDetViewTest, ExtremeRecordsDoNotOverflow) {
    select(2);
    _tAcceptDailyHQ tick;
    // The lowest price with a difference of -1 puts the average below the 64-bit range, and
    // subtracting the highest reference puts the change far beyond it. Plain signed arithmetic on
    // either would be undefined.
    tick.newPrice = INT64_MIN;
    tick.avPriceDif = -1;
    tick.acceptVol = INT64_MAX;
    box.setKlineDataDaily(tick, INT64_MAX);
    const RecordingChartPainter p = painted();
    const auto price = p.textAt(60);
    ASSERT_TRUE(price);
    // The magnitude 9223372036854775808 does not fit a signed 64-bit number, so the text cannot be
    // made by simply negating the price. The digits ending in 08 show that nothing was clipped.
    EXPECT_EQ(price->text.toStdString(), "-92233720368547758.08");
    EXPECT_EQ(p.textAt(165)->text.toStdString(), "9223372036854775807");
}

TEST_F(LeftDetViewTest, RowsReachTheScreenInTheirColours) {
    select(2);
    box.setKlineData(minute(345678, -1000), 345000);
    const QImage image = grabbed(box);
    // The size is asserted first because the coordinates below count in image pixels and mean
    // nothing at another scale.
    ASSERT_EQ(image.size(), QSize(90, 250));
    EXPECT_EQ(image.pixelColor(0, 0), kWhite);      // outline
    EXPECT_EQ(image.pixelColor(89, 249), kWhite);
    // A point below the last row, which starts at 200, and inside the outline: it shows the plain
    // background.
    EXPECT_EQ(image.pixelColor(45, 240), QColor(Qt::black));
    const struct {
        QRect band;
        QColor color;
    } rows[] = {
        {QRect(5, 1, 80, 15), kYellow},     // date
        {QRect(20, 21, 60, 17), kYellow},   // time
        {QRect(5, 41, 50, 18), kOrange},    // label
        {QRect(40, 61, 49, 13), kRed},      // price
        {QRect(56, 96, 33, 13), kRed},      // change
        {QRect(40, 131, 49, 13), kCyan},    // average below the reference
        {QRect(56, 166, 33, 13), kYellow},  // volume
        {QRect(48, 201, 41, 13), kYellow},  // open interest
    };
    for (const auto& row : rows) {
        // The bands of the numbers end at column 88, one short of the outline, so the border takes
        // no part in the match.
        EXPECT_TRUE(hasPixelNear(image, row.band, row.color)) << "row at y " << row.band.y();
    }
    // No number runs into the outline.
    EXPECT_TRUE(testing_charts::allBlack(image, QRect(88, 2, 1, 246)));
    // The price row holds no cyan and the average row no red.
    EXPECT_FALSE(hasPixelNear(image, QRect(40, 61, 49, 13), kCyan, 40));
    // For a colour that must be absent the wider tolerance makes the check stricter, as softened
    // edge pixels count as well.
    EXPECT_FALSE(hasPixelNear(image, QRect(40, 131, 49, 13), kRed, 40));
}

}  // namespace
}  // namespace nuvela
