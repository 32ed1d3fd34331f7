// The coloured quote button: the title colour through the mouse's enter, press, release and
// leave, the held look that only taking the highlight off frees, and a cell with no colours.
#include "tradeui/ColorButtonCell.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace nuvela {
namespace {

// Three distinct colours let each check tell the states apart: green while pressed, red while
// hovered or held, blue at rest.
const QColor kNormal(Qt::blue);
const QColor kHover(Qt::red);
const QColor kPush(Qt::green);

TEST(ColorButtonCellTest, APressHoldsTheLookUntilTheHighlightIsTakenOff) {
    CustomButton button;
    button.resize(120, 30);
    ColorButtonCell& cell = button.cell();
    cell.setNormal(kNormal);
    cell.setHover(kHover);
    cell.setPush(kPush);
    cell.setTextColor(kNormal);

    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(cell.textColor(), kPush);
    EXPECT_TRUE(cell.isHeld());
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(cell.textColor(), kHover);
    // Release does not end the hold, so this exit keeps red, while the later exit, after the
    // highlight is off, returns to blue.
    cell.mouseExited();
    EXPECT_EQ(cell.textColor(), kHover) << "held: leaving keeps the colour";
    button.setHeightLight(false);
    EXPECT_EQ(cell.textColor(), kNormal);
    EXPECT_FALSE(cell.isHeld());
    cell.mouseEntered();
    EXPECT_EQ(cell.textColor(), kHover);
    cell.mouseExited();
    EXPECT_EQ(cell.textColor(), kNormal);
    // No mouse event comes before this: the highlight alone must set both the hold and the hover
    // colour.
    button.setHeightLight(true);
    EXPECT_TRUE(cell.isHeld());
    EXPECT_EQ(cell.textColor(), kHover);
}

TEST(ColorButtonCellTest, ACellWithoutColoursNeverChangesTheTitleColour) {
    CustomButton button;
    button.resize(120, 30);
    ColorButtonCell& cell = button.cell();
    cell.setTextColor(kNormal);
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton);
    cell.mouseEntered();
    cell.mouseExited();
    button.setHeightLight(true);
    button.setHeightLight(false);
    EXPECT_EQ(cell.textColor(), kNormal);
    EXPECT_FALSE(cell.isHeld());
}

TEST(ColorButtonCellTest, TheTitleIsDrawnInTheCellColourRightAlignedAndWhole) {
    CustomButton button;
    button.resize(120, 30);
    QFont big = button.font();
    // A pixel size, unlike a point size, does not vary with the screen's DPI.
    big.setPixelSize(20);
    button.setFont(big);
    button.setText("1234567.89/123456");  // wider than the button at that size
    button.cell().setTextColor(QColor(125, 0, 0));
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // the title alone
    // Both bounds start beyond the opposite edge so the first painted pixel replaces them. With
    // nothing painted, right stays -1 and coloured false, so the test fails.
    int left = image.width();
    int right = -1;
    bool coloured = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == Qt::white) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            // The margin of 40 accepts antialiased edges but not grey or black: (125, 0, 0) at
            // half coverage over white is about (190, 127, 127), a lead of 63.
            coloured = coloured || (pixel.red() > pixel.green() + 40 && pixel.red() > pixel.blue() + 40);
        }
    EXPECT_TRUE(coloured);
    EXPECT_GT(left, 0) << "the first digits are not cut off";
    // At a width of 120, some painted pixel must lie in column 112 or beyond.
    EXPECT_GE(right, image.width() - 8) << "right-aligned";
}

}  // namespace
}  // namespace nuvela
