// APWindow: Esc and other keys reach the key-down delegate once each; a frameless window
// drags only where its owner allows (anywhere for the login window, the title strip for
// the main window), and never from a button or the split view.
#include "KitTestSupport.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APSplitView.h"
#include "shell/kit/APView.h"
#include "shell/kit/APWindow.h"
#include "shell/kit/KeyDownDelegate.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace nuvela {
namespace {

// Stands in for a window's owner: ordinary keys are kept in the order they arrive and cancels are
// only counted, so a key delivered twice or by the wrong route shows in one of the two members.
class RecordingDelegate : public KeyDownDelegate {
public:
    void apKeyDown(QKeyEvent* event) override { keys.push_back(event->key()); }
    void apCancelOperation() override { ++cancels; }

    std::vector<int> keys;
    int cancels = 0;
};

TEST(APWindowKeysTest, EscGoesToCancelOnlyOtherKeysToKeyDown) {
    APWindow window(QRect(100, 100, 300, 200), APWindow::kBorderless);
    RecordingDelegate delegate;
    window.setKeyDownDelegate(&delegate);
    test::showAndSettle(window);

    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_F4);
    QTest::keyClick(&window, Qt::Key_A);

    // An Esc that also went to apKeyDown would put a third entry in front of F4 and fail the
    // second check.
    EXPECT_EQ(delegate.cancels, 1);
    EXPECT_EQ(delegate.keys, (std::vector<int>{Qt::Key_F4, Qt::Key_A}));
}

TEST(APWindowKeysTest, EscWithoutDelegateIsHarmless) {
    APWindow window(QRect(100, 100, 300, 200), APWindow::kBorderless);
    test::showAndSettle(window);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
}

enum class PressOn { Background, Button, SplitView };

struct DragCase {
    const char* name;
    bool movableByBackground;  // the login window
    int dragStripHeight;       // the main window's title strip
    PressOn pressOn;
    QPoint press;  // window coordinates
    bool moves;
};

class APWindowDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(APWindowDragTest, DragsOnlyWhereAllowed) {
    const DragCase& c = GetParam();
    APWindow window(QRect(100, 100, 400, 300), APWindow::kBorderless);
    window.setMovableByWindowBackground(c.movableByBackground);
    window.setDragStripHeight(c.dragStripHeight);
    APView content(QRect(0, 0, 400, 300), &window);
    APButton button(QRect(300, 10, 40, 20), &content);
    button.setNormalImage(test::solidPixmap({40, 20}, Qt::gray));
    APSplitView split(QRect(0, 200, 400, 100), &content);
    test::showAndSettle(window);
    // Read after the window has settled, since the platform may place it elsewhere than (100,
    // 100); the checks below compare with this position.
    const QPoint start = window.pos();
    QSignalSpy clicked(&button, &QAbstractButton::clicked);

    // QTest hands mouse events straight to the widget it is given, without looking up what lies
    // under the point, so the target has to be picked to match the press. The casts give the three
    // branches one common pointer type.
    QWidget* target = c.pressOn == PressOn::Button      ? static_cast<QWidget*>(&button)
                      : c.pressOn == PressOn::SplitView ? static_cast<QWidget*>(&split)
                                                        : static_cast<QWidget*>(&content);
    // In the button case (310, 20) in the window becomes (10, 10) in the button, whose corner is
    // at (300, 10).
    const QPoint local = target->mapFrom(&window, c.press);
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    QTest::mouseMove(target, local + QPoint(30, 20));
    // For the button this is (40, 30), outside its 40 by 20 area, so the release makes no click.
    QTest::mouseRelease(target, Qt::LeftButton, {}, local + QPoint(30, 20));
    QCoreApplication::processEvents();

    if (c.moves) {
        // The new position may be reported only after further turns of the event loop, so it is
        // polled for.
        EXPECT_TRUE(test::waitUntil([&] { return window.pos() == start + QPoint(30, 20); }))
            << "window at " << window.pos().x() << "," << window.pos().y();
    } else {
        EXPECT_EQ(window.pos(), start);
    }
    EXPECT_EQ(clicked.count(), 0);  // released outside the button in every case
}

// With a strip of 64, a press at y 30 or 20 lies inside it and one at y 100 below it. The button
// case therefore differs from the dragging one by its target, and the split view case allows
// background dragging so that only the split view can be what stops the move.
INSTANTIATE_TEST_SUITE_P(
    Cases, APWindowDragTest,
    ::testing::Values(DragCase{"LoginWindowAnywhere", true, 0, PressOn::Background, {50, 150}, true},
                      DragCase{"MainWindowTitleStrip", false, 64, PressOn::Background, {50, 30}, true},
                      DragCase{"MainWindowBelowStrip", false, 64, PressOn::Background, {50, 100}, false},
                      DragCase{"PlainWindowNowhere", false, 0, PressOn::Background, {50, 30}, false},
                      DragCase{"ButtonInStripKeepsThePress", false, 64, PressOn::Button, {310, 20}, false},
                      DragCase{"SplitViewNeverDrags", true, 0, PressOn::SplitView, {50, 250}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvela
