// The news screen's tab bar and spinner as real widgets on the offscreen platform: the
// layout of a row and a column of titles, choosing and hovering, and the spinner's steps,
// fade-out and pie.
#include "panels/NewsProgressIndicator.h"
#include "panels/SegmentedControlView.h"
#include "shell/kit/APFont.h"
#include "shell/kit/CocoaColor.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace nuvela {
namespace {

// titles(4) gives 分类0 to 分类3: distinct labels, each two full-width characters and a digit, which
// is too wide for the 20-pixel column tested below.
QStringList titles(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) list << QStringLiteral("分类%1").arg(i);
    return list;
}

// Measures the control's own sample text, so the expected frames follow whatever font the machine
// has instead of fixed pixel counts.
QSize sampleSize(const QFont& font) {
    return QFontMetrics(font).size(Qt::TextSingleLine, QString::fromUtf8(SegmentedControlView::kSampleText));
}

TEST(SegmentedControlTest, ARowStartsTenInWithButtonsAsWideAsTheSampleFiveApart) {
    SegmentedControlView bar(QRect(0, 5, 900, 25), titles(4), QPixmap(), QPixmap(), SegmentedControlView::kHorizontal);
    const QSize sample = sampleSize(APFont::defaultFont(12));
    ASSERT_EQ(bar.buttons().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const QRect frame = bar.buttons()[static_cast<std::size_t>(i)]->geometry();
        // Frames are relative to the bar, so its own y of 5 does not appear. With a sample 40 wide
        // the left edges would be 10, 55, 100 and 145.
        EXPECT_EQ(frame, QRect(10 + i * (sample.width() + 5), 0, sample.width(), 25)) << i;
    }
}

TEST(SegmentedControlTest, AColumnStartsAtTheTopEachButtonFivePointsIntoTheOneAbove) {
    SegmentedControlView bar(QRect(3, 65, 20, 700), titles(5), QPixmap(), QPixmap(), SegmentedControlView::kVertical);
    // A column button is six sample heights tall. With a sample 15 high that is 90, and the tops
    // step by 85, so neighbours share five pixels.
    const int tall = sampleSize(APFont::defaultFont(12)).height() * 6;
    ASSERT_EQ(bar.buttons().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const QRect frame = bar.buttons()[static_cast<std::size_t>(i)]->geometry();
        EXPECT_EQ(frame, QRect(0, i * (tall - 5), 20, tall)) << i;
    }
    // A title too wide for the column is written one character a line.
    EXPECT_TRUE(bar.buttons()[0]->stacksTitle());
}

TEST(SegmentedControlTest, ChoosingATitleSelectsItAndCallsTheActionEachTime) {
    SegmentedControlView bar(QRect(0, 0, 900, 25), titles(4), QPixmap(), QPixmap(), SegmentedControlView::kHorizontal);
    std::vector<int> calls;
    // The action reads the selection back from the sender, so the recorded values also prove that
    // the selection is updated before the action runs.
    bar.setAction([&calls](SegmentedControlView& sender) { calls.push_back(sender.getSelected()); });
    bar.buttons()[2]->click();
    EXPECT_EQ(bar.getSelected(), 2);
    EXPECT_EQ(calls, (std::vector<int>{2}));
    for (int i = 0; i < 4; ++i) {
        const auto* button = bar.buttons()[static_cast<std::size_t>(i)];
        EXPECT_EQ(button->isChecked(), i == 2) << i;
        EXPECT_EQ(button->titleColor(), i == 2 ? CocoaColor::orangeColor() : CocoaColor::whiteColor()) << i;
    }
    // The selected title again: still selected, the action runs again.
    bar.buttons()[2]->click();
    // An ordinary checkable button would switch itself off on a second click; here it has to stay
    // checked.
    EXPECT_TRUE(bar.buttons()[2]->isChecked());
    EXPECT_EQ(calls, (std::vector<int>{2, 2}));

    // Out-of-range indexes are clamped to the four titles: -3 becomes 0 and 9 becomes 3. Setting
    // the selection in code runs the action too, hence four calls after the two clicks.
    bar.setSelected(-3);
    EXPECT_EQ(bar.getSelected(), 0);
    bar.setSelected(9);
    EXPECT_EQ(bar.getSelected(), 3);
    EXPECT_TRUE(bar.buttons()[3]->isChecked());
    EXPECT_EQ(calls.size(), 4u);
}

TEST(SegmentedControlTest, HoverLightsATitleUntilThePointerLeaves) {
    // Two plain colours let a single pixel tell which image a button is showing.
    QPixmap off(20, 20);
    off.fill(Qt::darkGray);
    QPixmap on(20, 20);
    on.fill(Qt::red);
    SegmentedControlView bar(QRect(0, 0, 900, 25), titles(3), off, on, SegmentedControlView::kHorizontal);
    auto* hovered = bar.buttons()[1];
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(hovered, &enter);
    EXPECT_TRUE(hovered->isChecked());
    EXPECT_EQ(hovered->titleColor(), CocoaColor::orangeColor());
    EXPECT_EQ(hovered->currentImage().toImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_TRUE(bar.buttons()[0]->isChecked());  // the selection stays lit
    EXPECT_EQ(bar.getSelected(), 0);

    QEvent leave(QEvent::Leave);
    // The leave event goes to the bar, not to the hovered button: it is the bar that puts the
    // hover out.
    QApplication::sendEvent(&bar, &leave);
    EXPECT_FALSE(hovered->isChecked());
    EXPECT_EQ(hovered->titleColor(), CocoaColor::whiteColor());
    EXPECT_EQ(hovered->currentImage().toImage().pixelColor(1, 1), QColor(Qt::darkGray));
    EXPECT_TRUE(bar.buttons()[0]->isChecked());
}

TEST(NewsSpinnerTest, TheHeadMovesOneFinClockwiseEveryFiftyMilliseconds) {
    NewsProgressIndicator spinner(QRect(0, 0, 50, 50));
    spinner.setColor(Qt::white);
    EXPECT_EQ(NewsProgressIndicator::kStepMs, 50);
    spinner.startAnimation();
    EXPECT_TRUE(spinner.timerRunning());
    // The position counts down, so starting at 1 makes the first step land on fin 0 and the next
    // wrap to 11. Steps are made by hand; no event loop runs here, so the timer adds none.
    EXPECT_EQ(spinner.position(), 1);
    spinner.updateFrame();
    EXPECT_EQ(spinner.position(), 0);
    EXPECT_DOUBLE_EQ(spinner.finAlpha(0), 1.0);
    spinner.updateFrame();
    EXPECT_EQ(spinner.position(), 11);  // past fin 0 to the last
    EXPECT_DOUBLE_EQ(spinner.finAlpha(11), 1.0);
    EXPECT_DOUBLE_EQ(spinner.finAlpha(0), 0.85);  // the tail fades
    // A new colour keeps every fin's alpha.
    spinner.setColor(Qt::red);
    EXPECT_DOUBLE_EQ(spinner.finAlpha(0), 0.85);
    spinner.actuallyStopAnimation();
}

TEST(NewsSpinnerTest, StoppingFadesOutWithoutANewHeadThenHides) {
    QWidget window;
    window.resize(100, 100);
    // The spinner is a stack object with a parent, so it must be declared after the window: it is
    // then destroyed first and detaches itself before the window deletes its children.
    NewsProgressIndicator spinner(QRect(0, 0, 50, 50), &window);
    spinner.setDisplayedWhenStopped(false);
    window.show();
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimation();
    EXPECT_FALSE(spinner.isHidden());
    for (int i = 0; i < 5; ++i) spinner.updateFrame();
    spinner.stopAnimation();
    // Stopping only begins the fade; the spinner counts as animating until the fade has run out.
    EXPECT_TRUE(spinner.isAnimating());
    int steps = 0;
    // The limit of 200 turns a fade that never ends into a failure instead of a hang.
    while (spinner.isAnimating() && steps < 200) {
        spinner.updateFrame();
        ++steps;
        // A new head would have alpha 1.0, so staying below it on every fin shows that none is lit
        // during the fade.
        for (int fin = 0; fin < NewsProgressIndicator::kNumFins; ++fin) ASSERT_LT(spinner.finAlpha(fin), 1.0);
    }
    EXPECT_FALSE(spinner.isAnimating());
    EXPECT_GT(steps, 10);  // a fade, not a cut
    EXPECT_FALSE(spinner.timerRunning());
    EXPECT_TRUE(spinner.isHidden());

    // Starting again while fading restarts at once with a full head.
    spinner.startAnimation();
    spinner.stopAnimation();
    spinner.startAnimation();
    EXPECT_FALSE(spinner.isFadingOut());
    spinner.updateFrame();
    EXPECT_DOUBLE_EQ(spinner.finAlpha(spinner.position()), 1.0);
    spinner.actuallyStopAnimation();
}

TEST(NewsSpinnerTest, AQuarterPieRunsFromTwelveToThreeOClockAndTheFinsStayOff) {
    NewsProgressIndicator spinner(QRect(0, 0, 100, 100));
    spinner.setColor(Qt::white);
    // Setting a value switches the spinner to a determinate pie, which is why the start that
    // follows animates nothing.
    spinner.setDoubleValue(25);
    EXPECT_FALSE(spinner.isIndeterminate());
    spinner.startAnimation();
    EXPECT_FALSE(spinner.isAnimating());

    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // Empty render flags leave out the window background that is drawn by default, so pixels the
    // spinner does not paint stay black.
    spinner.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const auto lit = [&image](int x, int y) { return qGray(image.pixel(x, y)) > 200; };
    // From the centre (50, 50) this point is 15 right and 20 up: 25 pixels out, about 37 degrees
    // past twelve, inside the 90-degree slice. The other three points mirror it at the same
    // distance.
    EXPECT_TRUE(lit(65, 30));   // between 12 and 3 o'clock
    EXPECT_FALSE(lit(35, 30));  // between 9 and 12
    EXPECT_FALSE(lit(65, 70));  // between 3 and 6
    EXPECT_FALSE(lit(35, 70));
}

}  // namespace
}  // namespace nuvela
