// The image an APButton shows through press, drag out, drag back and release, and
// whether the release counts as a click.
#include "KitTestSupport.h"
#include "shell/kit/APButton.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace nuvela {
namespace {

// Three plain, distinct colours, so that a single pixel tells which image the button is showing.
const QColor kNormal(200, 0, 0);
const QColor kEntered(0, 200, 0);
const QColor kDown(0, 0, 200);

enum class Action { Press, Move, Release };

// One pointer event and the picture expected right after it; the steps of a case build on each
// other, as the button keeps its state between them.
struct Step {
    Action action;
    QPoint position;  // in the button's coordinates
    QColor shown;     // the picture the button must show afterwards
};

// The two flags leave out the hover or press image to test what the button falls back to. The
// normal image is set in each case, and clicks is the expected total after the last step.
struct ButtonCase {
    const char* name;
    bool withEnteredImage;
    bool withDownImage;
    std::vector<Step> steps;
    int clicks;
};

// The centre of the 40 by 20 button.
const QPoint kInside(20, 10);
// Beyond the button's width of 40 but still over the host: with the button at (10, 20) this is
// (130, 30) in a host of 200 by 60.
const QPoint kOutside(120, 10);

class APButtonStatesTest : public ::testing::TestWithParam<ButtonCase> {
protected:
    void SetUp() override {
        host.resize(200, 60);
        button = std::make_unique<APButton>(QRect(10, 20, 40, 20), &host);
        button->setNormalImage(test::solidPixmap({40, 20}, kNormal));
        // Without this call the button has no hover image at all, which differs from having one
        // that looks like the normal image.
        if (GetParam().withEnteredImage) button->setMouseEnteredImage(test::solidPixmap({40, 20}, kEntered));
        if (GetParam().withDownImage) button->setMouseDownImage(test::solidPixmap({40, 20}, kDown));
        // The host is shown only after the images are set, so the first step meets a visible
        // button in its final set-up.
        test::showAndSettle(host);
    }

    // Declared before button so that it is destroyed after it. The button is a child of host; in
    // the opposite order the host would delete it and the unique_ptr would delete it again.
    QWidget host;
    std::unique_ptr<APButton> button;
};

TEST_P(APButtonStatesTest, PictureFollowsThePointer) {
    // Must exist before the first step, as a spy counts only the signals sent after its creation.
    QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
    int stepNumber = 0;
    for (const Step& step : GetParam().steps) {
        switch (step.action) {
            case Action::Press: QTest::mousePress(button.get(), Qt::LeftButton, {}, step.position); break;
            case Action::Move: QTest::mouseMove(button.get(), step.position); break;
            case Action::Release: QTest::mouseRelease(button.get(), Qt::LeftButton, {}, step.position); break;
        }
        // Checked after each step and not just at the end, so a wrong picture in between is
        // caught; the step number in the message counts from 0.
        EXPECT_EQ(test::pixelAt(*button, {20, 10}), step.shown) << "after step " << stepNumber;
        ++stepNumber;
    }
    // A release outside must leave this at 0, while dragging out and back in before the release
    // still gives exactly one click.
    EXPECT_EQ(clicked.count(), GetParam().clicks);
}

// In PressMoveOutBackInReleaseInside the picture goes down, normal, down, entered: leaving with
// the button held drops the press image, returning restores it, and after the release the pointer
// is still inside, so the hover image shows. With no hover image that last picture is the normal
// one, and with no press image a press shows the hover one.
INSTANTIATE_TEST_SUITE_P(Cases, APButtonStatesTest,
                         ::testing::Values(ButtonCase{"PressMoveOutReleaseOutside",
                                                      true,
                                                      true,
                                                      {{Action::Press, kInside, kDown},
                                                       {Action::Move, kOutside, kNormal},
                                                       {Action::Release, kOutside, kNormal}},
                                                      0},
                                           ButtonCase{"PressMoveOutBackInReleaseInside",
                                                      true,
                                                      true,
                                                      {{Action::Press, kInside, kDown},
                                                       {Action::Move, kOutside, kNormal},
                                                       {Action::Move, kInside, kDown},
                                                       {Action::Release, kInside, kEntered}},
                                                      1},
                                           ButtonCase{
                                               "WithoutHoverImageReleaseShowsNormal",
                                               false,
                                               true,
                                               {{Action::Press, kInside, kDown}, {Action::Release, kInside, kNormal}},
                                               1},
                                           ButtonCase{"WithoutPressImagePressShowsHover",
                                                      true,
                                                      false,
                                                      {{Action::Press, kInside, kEntered},
                                                       {Action::Move, kOutside, kNormal},
                                                       {Action::Release, kOutside, kNormal}},
                                                      0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hovering without a press: enter shows the hover image (or keeps the normal one when the
// button has none), leaving shows the normal one again.
TEST(APButtonHoverTest, EnterAndLeave) {
    // Each round builds a new host and button, so no image or hover state carries over from the
    // round before.
    for (const bool withEnteredImage : {true, false}) {
        QWidget host;
        host.resize(200, 60);
        APButton button(QRect(10, 20, 40, 20), &host);
        button.setNormalImage(test::solidPixmap({40, 20}, kNormal));
        if (withEnteredImage) button.setMouseEnteredImage(test::solidPixmap({40, 20}, kEntered));
        test::showAndSettle(host);

        // The same point in three coordinate systems: (20, 10) in the button, (30, 30) in the host
        // because the button sits at (10, 20), and the global position. Sending the event directly
        // keeps the test independent of where the real pointer is.
        QEnterEvent enter(QPointF(20, 10), QPointF(30, 30), button.mapToGlobal(QPointF(20, 10)));
        QCoreApplication::sendEvent(&button, &enter);
        EXPECT_EQ(test::pixelAt(button, {20, 10}), withEnteredImage ? kEntered : kNormal);
        // Leaving has to restore the normal image in both rounds, including the one where entering
        // changed nothing.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
        EXPECT_EQ(test::pixelAt(button, {20, 10}), kNormal);
    }
}

// This constructor gets only a position; the size comes from the picture, so an 80 by 26 image at
// (560, 340) gives that rectangle. The host need not be shown for the geometry to be set.
TEST(APButtonTest, PlacedAtPointWithTheImageSize) {
    QWidget host;
    APButton button(QPoint(560, 340), test::solidPixmap({80, 26}, kNormal), &host);
    EXPECT_EQ(button.geometry(), QRect(560, 340, 80, 26));
}

}  // namespace
}  // namespace nuvela
