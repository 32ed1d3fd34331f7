// Toast: never takes the keyboard focus, counts down on its own (a second toast does not
// restart the first), hides at the tick that finds its count below zero and is released.
#include "KitTestSupport.h"
#include "shell/kit/APWindow.h"
#include "shell/kit/Toast.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>

namespace nuvela {
namespace {

using namespace std::chrono_literals;

class ToastTest : public ::testing::Test {
protected:
    void TearDown() override {
        test::waitUntil([] { return Toast::liveCount() == 0; });
        Toast::setTickInterval(1000ms);
    }
};

TEST_F(ToastTest, NeverTakesTheFocus) {
    QWidget window;
    QVBoxLayout layout(&window);
    QLineEdit edit;
    layout.addWidget(&edit);
    test::showAndSettle(window);
    window.activateWindow();
    edit.setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == &edit; }));

    Toast::setTickInterval(1h);  // stays up until the ticks below
    Toast* toast = Toast::makeText("已加入自选");
    QTest::qWait(50);

    EXPECT_TRUE(toast->window()->isVisible());
    EXPECT_FALSE(toast->window()->isActiveWindow());
    EXPECT_TRUE(toast->window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), &edit);
    QTest::keyClicks(QApplication::focusWidget(), "ag");
    EXPECT_EQ(edit.text(), "ag");
    for (int tick = 0; tick < 6; ++tick) toast->handleTimer();
    EXPECT_EQ(QApplication::focusWidget(), &edit);
}

TEST_F(ToastTest, CentredOnTheScreenAndSizedToTheText) {
    Toast::setTickInterval(1h);
    Toast* toast = Toast::makeText("该合约已在自选中");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = toast->window()->geometry();
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
    EXPECT_GT(frame.width(), 8 * 25);                           // eight glyphs of the 30-pixel font, plus margins
    for (int tick = 0; tick < 6; ++tick) toast->handleTimer();  // let it finish
}

// Ticks driven by hand (the timer's own interval is an hour).
TEST_F(ToastTest, EachToastHasItsOwnCountdown) {
    Toast::setTickInterval(1h);
    Toast first(QRect(100, 100, 200, 60), "一");
    Toast second(QRect(100, 200, 200, 60), "二");

    first.showWindow();  // ticks once at once: 5 -> 4
    for (int tick = 0; tick < 3; ++tick) first.handleTimer();
    second.showWindow();
    EXPECT_EQ(first.countdown(), 1);  // not set back by the second toast
    EXPECT_EQ(second.countdown(), 4);

    // The first one hides at its seventh tick in all, the second stays up.
    first.handleTimer();
    first.handleTimer();
    EXPECT_TRUE(first.window()->isVisible());
    first.handleTimer();
    EXPECT_FALSE(first.window()->isVisible());
    EXPECT_FALSE(first.isRunning());
    EXPECT_TRUE(second.window()->isVisible());
    EXPECT_TRUE(second.isRunning());

    for (int tick = 0; tick < 5; ++tick) second.handleTimer();
    EXPECT_TRUE(second.window()->isVisible());
    second.handleTimer();
    EXPECT_FALSE(second.window()->isVisible());
}

// The same with real timers: the earlier toast goes first and both are released. A toast
// from makeText is gone once hidden, so its window is watched through a guarded pointer.
TEST_F(ToastTest, TimersHideInOrderAndReleaseTheToasts) {
    Toast::setTickInterval(20ms);
    Toast* first = Toast::makeText("第一条");
    const QPointer<QWidget> firstWindow = first->window();
    ASSERT_TRUE(test::waitUntil([&] { return first->countdown() <= 2; }));
    const QPointer<QWidget> secondWindow = Toast::makeText("第二条")->window();
    EXPECT_EQ(Toast::liveCount(), 2);

    ASSERT_TRUE(test::waitUntil([&] { return !firstWindow || !firstWindow->isVisible(); }));
    ASSERT_FALSE(secondWindow.isNull());
    EXPECT_TRUE(secondWindow->isVisible());
    EXPECT_TRUE(test::waitUntil([] { return Toast::liveCount() == 0; }));
    EXPECT_TRUE(firstWindow.isNull());
    EXPECT_TRUE(secondWindow.isNull());
}

}  // namespace
}  // namespace nuvela
