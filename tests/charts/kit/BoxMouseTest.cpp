// The floating boxes sit over their chart and must not take its mouse: clicks toggle
// them and moves drive the cross-hair, both handled by the chart underneath.
#include "charts/kit/LeftDetView.h"
#include "charts/kit/LeftHQView.h"

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace nuvela {
namespace {

class ChartStandIn : public QWidget {
public:
    ChartStandIn() {
        setMouseTracking(true);
        resize(400, 400);
    }
    int presses = 0;
    int moves = 0;
    QPoint lastMove;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent* event) override {
        ++moves;
        lastMove = event->position().toPoint();
    }
};

template <class Box>
void expectChartGetsTheMouse() {
    ChartStandIn chart;
    Box* box = new Box(Box::defaultFrame(), &chart);
    box->show();
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    const QPoint overBox = Box::defaultFrame().center();
    QTest::mouseMove(chart.windowHandle(), overBox);
    QTest::mouseMove(chart.windowHandle(), overBox + QPoint(3, 4));
    EXPECT_GE(chart.moves, 1);
    EXPECT_EQ(chart.lastMove, overBox + QPoint(3, 4));
    QTest::mouseClick(chart.windowHandle(), Qt::LeftButton, {}, overBox);
    EXPECT_EQ(chart.presses, 1);
}

TEST(BoxMouse, DetailBoxLeavesTheMouseToItsChart) { expectChartGetsTheMouse<LeftDetView>(); }
TEST(BoxMouse, BarBoxLeavesTheMouseToItsChart) { expectChartGetsTheMouse<LeftHQView>(); }

}  // namespace
}  // namespace nuvela
