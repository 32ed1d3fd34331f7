// Quote-field colours, the fixed pens of the charts, and what QtChartPainter puts on a
// real image.
#include "charts/kit/ChartDrawing.h"

#include "BoxFixture.h"

#include "BoxPixels.h"
#include "charts/support/RecordingChartPainter.h"
#include "shell/kit/APFont.h"
#include "shell/kit/CocoaColor.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <functional>

namespace nuvela {
namespace {

using testing_charts::allBlack;
using testing_charts::hasPixelNear;
using testing_charts::RecordingChartPainter;

using testing_charts::kCyan;
using testing_charts::kRed;
using testing_charts::kWhite;
using testing_charts::kYellow;
const QColor kGray = CocoaColor::grayColor();

// Compare colours a value by its order against the reference, Sign by its order against zero with
// the reference ignored. Gray and Yellow are fixed whatever the two numbers are.
enum class Rule { Compare, Sign, Gray, Yellow };

// The rule of every field id, written out as a table.
Rule expectedRule(int field) {
    if (field == 3 || field == 12 || (field >= 46 && field <= 48)) return Rule::Yellow;
    if ((field >= 4 && field <= 9) || field == 13 || field == 34 || field == 35) return Rule::Compare;
    // In this range parity decides: even ids from 14 to 32 compare, odd ids from 15 to 33 are
    // yellow, so 29 and 31 come out yellow.
    if (field >= 14 && field <= 33) return field % 2 == 0 ? Rule::Compare : Rule::Yellow;
    if (field >= 37 && field <= 39) return Rule::Sign;
    // What falls through is 0 to 2, 10, 11, 36, 40 to 45 and everything from 49 up.
    return Rule::Gray;
}

TEST(PriceColor, EveryFieldFollowsItsRule) {
    // Running to 300 passes both the last id with a rule of its own, 48, and the 8-bit limit. An
    // id cut to one byte would show: 259 would turn into 3 and come out yellow where gray is
    // expected.
    for (int field = 0; field <= 300; ++field) {
        const auto f = static_cast<uint16_t>(field);
        switch (expectedRule(field)) {
            case Rule::Compare:
                EXPECT_EQ(getPriceColor(f, 101, 100), kRed) << field;
                EXPECT_EQ(getPriceColor(f, 100, 100), kWhite) << field;
                EXPECT_EQ(getPriceColor(f, 99, 100), kCyan) << field;
                // Higher than the reference though negative: a rule that looked at the sign or the
                // magnitude would give cyan here.
                EXPECT_EQ(getPriceColor(f, -1, -5), kRed) << field;
                break;
            case Rule::Sign:
                // The value 1 lies far below the reference 100 and is still red, and 0 above -100
                // is still white, so the reference has no say in this rule.
                EXPECT_EQ(getPriceColor(f, 1, 100), kRed) << field;
                EXPECT_EQ(getPriceColor(f, 0, -100), kWhite) << field;
                EXPECT_EQ(getPriceColor(f, -1, -100), kCyan) << field;
                break;
            case Rule::Yellow:
                // One value on each side of the reference, to show that the order of the two does
                // not change a fixed colour.
                EXPECT_EQ(getPriceColor(f, 101, 100), kYellow) << field;
                EXPECT_EQ(getPriceColor(f, 99, 100), kYellow) << field;
                break;
            case Rule::Gray:
                EXPECT_EQ(getPriceColor(f, 101, 100), kGray) << field;
                EXPECT_EQ(getPriceColor(f, 99, 100), kGray) << field;
                break;
        }
    }
}

TEST(PriceColor, NamedCases) {
    EXPECT_EQ(getPriceColor(9, 100, 100), kWhite);
    EXPECT_EQ(getPriceColor(9, 101, 100), kRed);
    EXPECT_EQ(getPriceColor(9, 99, 100), kCyan);
    EXPECT_EQ(getPriceColor(31, 5, 100), kYellow);  // a book volume like the others
    EXPECT_EQ(getPriceColor(29, 5, 100), kYellow);
    EXPECT_EQ(getPriceColor(38, -1, -100), kCyan);
    EXPECT_EQ(getPriceColor(10, 5, 1), kGray);   // volume
    EXPECT_EQ(getPriceColor(11, 5, 1), kGray);   // open interest
    EXPECT_EQ(getPriceColor(36, 5, 1), kGray);   // current volume
    EXPECT_EQ(getPriceColor(12, 5, 1), kYellow); // turnover
    // References beyond 32 bits compare whole.
    EXPECT_EQ(getPriceColor(4, 4294967296LL, 4294967295LL), kRed);
    // Both numbers have all-zero low 32 bits, so a comparison cut to 32 bits would see a tie and
    // answer white.
    EXPECT_EQ(getPriceColor(4, 4294967296LL, 8589934592LL), kCyan);
}

TEST(ChartPens, EachFunctionUsesItsFixedPen) {
    // The recorder appends each call to a list for its kind, so the indices below follow the order
    // of the calls: 0 is drawLine, 1 drawLinedot, 2 drawVLine.
    RecordingChartPainter p;
    drawLine(p, {1, 2}, {3, 4}, kRed);
    drawLinedot(p, {5, 6}, {7, 8}, kCyan);
    drawVLine(p, {9, 10}, {11, 12});
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[0].width, 1.0);
    EXPECT_TRUE(p.lines[0].dash.isEmpty());
    EXPECT_EQ(p.lines[0].color, kRed);
    EXPECT_EQ(p.lines[0].from, QPointF(1, 2));
    EXPECT_EQ(p.lines[0].to, QPointF(3, 4));
    EXPECT_DOUBLE_EQ(p.lines[1].width, 0.2);
    EXPECT_TRUE(p.lines[1].dash.isEmpty());
    EXPECT_EQ(p.lines[1].color, kCyan);
    EXPECT_DOUBLE_EQ(p.lines[2].width, 0.2);
    // These lengths are pixels, not multiples of the pen width as QPen counts them. At a width of
    // 0.2 a QPen dash of 5 would be one pixel long, while the dashed line test below finds runs of
    // five.
    EXPECT_EQ(p.lines[2].dash, (QVector<qreal>{5.0, 5.0}));
    EXPECT_EQ(p.lines[2].color, kWhite);

    drawRect(p, QRectF(1, 2, 30, 40), kYellow);
    ASSERT_EQ(p.outlines.size(), 1u);
    EXPECT_EQ(p.outlines[0].rect, QRectF(1, 2, 30, 40));

    drawTime(p, {4, 5}, "09:30", kYellow, 10);
    drawCString(p, {6, 7}, "abc", kWhite, 18);
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_EQ(p.texts[0].text, "09:30");
    EXPECT_EQ(p.texts[0].pixelSize, 10);
    EXPECT_EQ(p.texts[1].topLeft, QPointF(6, 7));
    EXPECT_EQ(p.texts[1].pixelSize, 18);

    // The two calls differ in their option bits alone, so a difference in the recorded extend
    // flags can come from nothing else.
    DrawGradientColor(p, QRectF(0, 0, 10, 10), {0, 0}, {0, 10}, kGradientDrawsAfterEnd, kRed, kCyan);
    DrawGradientColor(p, QRectF(0, 0, 10, 10), {0, 0}, {0, 10}, kGradientDrawsBeforeStart | kGradientDrawsAfterEnd,
                      kRed, kCyan);
    ASSERT_EQ(p.gradients.size(), 2u);
    EXPECT_FALSE(p.gradients[0].extendBefore);
    EXPECT_TRUE(p.gradients[0].extendAfter);
    EXPECT_TRUE(p.gradients[1].extendBefore);
}

// Paints on a black image through QtChartPainter.
QImage painted(QSize size, const std::function<void(ChartPainter&)>& draw) {
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels. Without this fill the allBlack
    // checks would read leftovers from memory.
    image.fill(Qt::black);
    QPainter painter(&image);
    QtChartPainter chart(painter);
    draw(chart);
    // The painter is ended before the image is handed out, since the return value may be made
    // while the locals still live and the painter would then still be active on it.
    painter.end();
    return image;
}

TEST(QtChartPainter, LinesLandOnTheirPixels) {
    const QImage image = painted({60, 30}, [](ChartPainter& p) {
        drawLine(p, {0, 10}, {59, 10}, kRed);
        drawLinedot(p, {0, 20}, {59, 20}, kCyan);
    });
    // Tolerance 0 asks for the pen's full colour. The band of three rows leaves open which row
    // beside y 10 takes the line.
    EXPECT_TRUE(hasPixelNear(image, QRect(0, 9, 60, 3), kRed, 0));
    // The thin grid line is faint: a fifth of its colour, never full strength.
    EXPECT_TRUE(hasPixelNear(image, QRect(0, 19, 60, 3), QColor(0, 51, 51), 8));
    // Even this wide tolerance must find nothing: a faint pixel of 51 is 204 away from cyan's 255,
    // and green or blue would have to reach 155 to come within 100.
    EXPECT_FALSE(hasPixelNear(image, QRect(0, 19, 60, 3), kCyan, 100));
    // This band and the next bound the spread of the strokes: nothing may show in rows 0 to 7 or
    // 12 to 17, so the red line stays within rows 8 to 11.
    EXPECT_TRUE(allBlack(image, QRect(0, 0, 60, 8)));
    EXPECT_TRUE(allBlack(image, QRect(0, 12, 60, 6)));
}

TEST(QtChartPainter, DashedGridLineAlternatesFivePixels) {
    const QImage image = painted({40, 10}, [](ChartPainter& p) { drawVLine(p, {0, 5}, {40, 5}); });
    int lit = 0;
    for (int x = 0; x < 40; ++x) {
        bool any = false;
        // A column counts as lit when any row from 3 to 7 has colour, because the faint line at y
        // 5 may fall on either row beside it.
        for (int y = 3; y <= 7; ++y) any = any || (image.pixel(x, y) & 0xFFFFFF) != 0;
        lit += any ? 1 : 0;
    }
    // Half of the length is drawn, in runs: the first dash lit, the first gap dark.
    EXPECT_GE(lit, 16);
    // Forty pixels hold four periods of five lit and five dark, so 20 columns are expected. The
    // margin of four each way allows one soft column per dash.
    EXPECT_LE(lit, 24);
    // Columns 1 to 3 lie inside the first dash and 6 to 8 inside the first gap. The columns at the
    // joints are left out, as they may be blended.
    EXPECT_FALSE(allBlack(image, QRect(1, 3, 3, 5)));
    EXPECT_TRUE(allBlack(image, QRect(6, 0, 3, 10)));
}

TEST(QtChartPainter, OutlineStaysInsideTheRectangle) {
    const QImage image = painted({30, 20}, [](ChartPainter& p) { drawRect(p, QRectF(0, 0, 20, 10), kWhite); });
    EXPECT_EQ(image.pixelColor(0, 0), kWhite);
    // The last pixel of a 20 by 10 rectangle at the origin is (19, 9), so the outline has to be
    // drawn inside the given size.
    EXPECT_EQ(image.pixelColor(19, 9), kWhite);
    EXPECT_EQ(image.pixelColor(10, 0), kWhite);
    // QPainter::drawRect with a one-pixel pen covers one column and one row more than the
    // rectangle. This check and the next would catch that at column 20 and row 10.
    EXPECT_TRUE(allBlack(image, QRect(20, 0, 10, 20)));
    EXPECT_TRUE(allBlack(image, QRect(0, 10, 30, 10)));
    EXPECT_TRUE(allBlack(image, QRect(1, 1, 18, 8)));
}

TEST(QtChartPainter, GradientRunsBetweenItsEndsAndExtendsOnlyWhenAsked) {
    // The ends at x 20 and 80 sit inside a clip of 100 by 8 on an image of 100 by 10. That leaves
    // 20 columns on each side to show the extension and two rows below to show the clip.
    const auto gradient = [](uint32_t options) {
        return painted({100, 10}, [options](ChartPainter& p) {
            DrawGradientColor(p, QRectF(0, 0, 100, 8), {20, 0}, {80, 0}, options, kRed, kCyan);
        });
    };
    const QImage plain = gradient(0);
    EXPECT_TRUE(allBlack(plain, QRect(0, 0, 19, 10)));
    EXPECT_TRUE(allBlack(plain, QRect(81, 0, 19, 10)));
    // Exactly the columns between the ends, every row of the clip: the chart's black is
    // painted only around its gradient.
    EXPECT_TRUE(allBlack(plain, QRect(19, 0, 1, 10)));
    // The painted span is half open: column 20 belongs to the gradient and column 80 does not,
    // which makes 60 columns, 20 to 79.
    EXPECT_TRUE(allBlack(plain, QRect(80, 0, 1, 10)));
    for (int y = 0; y < 8; ++y) {
        for (const int x : {20, 50, 79}) EXPECT_NE(plain.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
    }
    EXPECT_TRUE(allBlack(plain, QRect(0, 8, 100, 2)));  // outside the clip
    // The first two columns are still close to pure red: the centre of column 21 lies 1.5 of 60
    // pixels along, which costs red about 6 of its 255, within the tolerance of 10. The cyan end
    // mirrors this.
    EXPECT_TRUE(hasPixelNear(plain, QRect(20, 4, 2, 1), kRed, 10));
    EXPECT_TRUE(hasPixelNear(plain, QRect(78, 4, 2, 1), kCyan, 10));
    // The centre of column 50 is 30.5 of 60 pixels along, so red has dropped to about 125 and
    // green has risen to about 130.
    const QColor middle = plain.pixelColor(50, 4);
    EXPECT_NEAR(middle.red(), 128, 12);
    EXPECT_NEAR(middle.green(), 128, 12);

    const QImage both = gradient(kGradientDrawsBeforeStart | kGradientDrawsAfterEnd);
    // Outside its ends an extended gradient holds the end colour flat, so the comparison can be
    // exact.
    EXPECT_EQ(both.pixelColor(5, 4), kRed);
    EXPECT_EQ(both.pixelColor(95, 4), kCyan);
    EXPECT_TRUE(allBlack(both, QRect(0, 8, 100, 2)));

    const QImage after = gradient(kGradientDrawsAfterEnd);
    // One flag must not bring in the other side: the columns before the start stay black while
    // those after the end turn cyan.
    EXPECT_TRUE(allBlack(after, QRect(0, 0, 19, 10)));
    EXPECT_EQ(after.pixelColor(95, 4), kCyan);
}

TEST(QtChartPainter, TextHangsBelowAndRightOfItsPoint) {
    const QImage image = painted({80, 60}, [](ChartPainter& p) { drawTime(p, {20, 20}, "88:88", kYellow, 15); });
    // The point is the top left corner of the text. QPainter::drawText takes a point as the
    // baseline, and used directly it would put the digits into these rows above y 20.
    EXPECT_TRUE(allBlack(image, QRect(0, 0, 80, 20)));
    EXPECT_TRUE(allBlack(image, QRect(0, 0, 20, 60)));
    EXPECT_TRUE(hasPixelNear(image, QRect(20, 20, 60, 20), kYellow));
    EXPECT_TRUE(allBlack(image, QRect(0, 42, 80, 18)));  // one line of 15 px, nothing far below
}


// The pixels of `image` that are not black.
QRegion litPixels(const QImage& image) {
    // The region collects single pixels, so two regions can be compared exactly, by shape and by
    // place. One rectangle is added per lit pixel, which suits the small images used here.
    QRegion lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) lit += QRect(x, y, 1, 1);
    return lit;
}

// An outline lies on the rectangle's first and last rows and columns: a body one or two
// pixels wide or high is all outline and shows whole, even a single pixel, one at a time
// or in a batch, and never a pixel outside its bounds.
TEST(QtChartPainter, AnOutlineCoversTheRectanglesEdgePixelsHoweverThinItIs) {
    // Each edge is given as the pixels that must light. In the first six cases that is the whole
    // body. The 4 by 5 case is the one with an inside, the 2 by 3 block at (6, 6), which must stay
    // dark.
    const struct {
        QRectF rect;
        QRegion edge;
    } cases[] = {
        {QRectF(5, 5, 1, 1), QRegion(5, 5, 1, 1)},
        {QRectF(5, 5, 1, 2), QRegion(5, 5, 1, 2)},
        {QRectF(5, 5, 1, 7), QRegion(5, 5, 1, 7)},
        {QRectF(5, 5, 2, 1), QRegion(5, 5, 2, 1)},
        {QRectF(5, 5, 2, 6), QRegion(5, 5, 2, 6)},
        {QRectF(5, 5, 6, 2), QRegion(5, 5, 6, 2)},
        {QRectF(5, 5, 4, 5), QRegion(5, 5, 4, 5).subtracted(QRegion(6, 6, 2, 3))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1x%2").arg(c.rect.width()).arg(c.rect.height()).toStdString());
        // The rectangle sits at (5, 5) on a 20 by 20 image, so a stray pixel on any side would
        // still land on the image and be collected.
        const QRegion one = litPixels(painted({20, 20}, [&](ChartPainter& p) { p.strokeRect(c.rect, kWhite); }));
        // The same rectangle goes in twice, so a batch that lets overlapping shapes cancel each
        // other, as an odd-even fill does, would come out black.
        const QRegion batch = litPixels(painted({20, 20}, [&](ChartPainter& p) { p.strokeRects({c.rect, c.rect}, kWhite); }));
        // The exclusive or keeps pixels found in one region but not in the other, so missing and
        // surplus pixels both fail.
        EXPECT_TRUE(one.xored(c.edge).isEmpty());
        EXPECT_TRUE(batch.xored(c.edge).isEmpty());
    }
}

// Lines and fills given in one batch land on the pixels they land on one by one (a line
// stroked with its flat-capped pen).
TEST(QtChartPainter, ABatchPaintsWhatItsShapesPaintOneByOne) {
    // The lines mix both directions, half and odd fractions, a slant and a length of 0.4, where
    // rounding or pixel snapping could make the two ways differ.
    const QVector<QLineF> lines{{10, 2, 10, 30}, {12.5, 30, 12.5, 4}, {3, 20, 40, 20}, {40, 22.6, 3, 22.6},
                                {5, 5, 30, 28},  {20, 3, 20, 3.4}};
    // The fills mix whole and fractional edges and end with a width of 0. Whatever one fillRect
    // does with that last one, the batch has to do too.
    const QVector<QRectF> fills{{30, 3, 1, 9}, {33, 4, 5, 5}, {34.5, 12.25, 3, 2.5}, {36, 15, 0, 4}};
    const QImage batched = painted({50, 40}, [&](ChartPainter& p) {
        p.strokeLines(lines, kRed, 1.0);
        p.fillRects(fills, kCyan);
    });
    const QImage single = painted({50, 40}, [&](ChartPainter& p) {
        // The empty dash list means a solid line, which matches strokeLines, where no dash is
        // passed.
        for (const QLineF& line : lines) p.strokeLine(line.p1(), line.p2(), kRed, 1.0, {});
        for (const QRectF& rect : fills) p.fillRect(rect, kCyan);
    });
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            if (batched.pixel(x, y) != single.pixel(x, y)) ADD_FAILURE() << x << "," << y;
    // Two blank images would also be equal, so this makes sure that something was drawn in the
    // wick's column.
    EXPECT_FALSE(allBlack(batched, QRect(10, 2, 1, 28)));
    EXPECT_TRUE(allBlack(batched, QRect(10, 30, 1, 10)));  // the flat cap ends the wick at its end
}


// Widths are those of the font the charts draw in, measured again when that font changes.
TEST(QtChartPainter, TextWidthsFollowTheChartFont) {
    // Nothing is drawn here: the image exists because QtChartPainter needs a painter, and that
    // painter needs a device.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    QtChartPainter chart(painter);
    // The application font is shared by the whole test program, so it is kept here and put back
    // once the wider one has been measured.
    const QFont before = QGuiApplication::font();
    for (const QString& text : {QStringLiteral("73925"), QStringLiteral("-1.23%"), QStringLiteral("09:30:05")}) {
        EXPECT_DOUBLE_EQ(chart.textWidth(text, 12), QFontMetricsF(APFont::defaultFont(12)).horizontalAdvance(text));
        // Asked a second time, so that an answer remembered from the first call has to be the
        // same.
        EXPECT_DOUBLE_EQ(chart.textWidth(text, 12), QFontMetricsF(APFont::defaultFont(12)).horizontalAdvance(text));
    }
    QFont wider = before;
    // Absolute spacing adds 3 pixels after each character, so the five digits of the sample grow
    // by 15.
    wider.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    QGuiApplication::setFont(wider);
    const qreal widened = chart.textWidth(QStringLiteral("73925"), 12);
    // The old font has to be back before the comparison: the expected width is measured through
    // APFont::defaultFont and adds the 15 pixels by hand, so a font that was still wide would
    // count them twice.
    QGuiApplication::setFont(before);
    EXPECT_DOUBLE_EQ(widened, QFontMetricsF(APFont::defaultFont(12)).horizontalAdvance(QStringLiteral("73925")) + 5 * 3);
}

}  // namespace
}  // namespace nuvela
