#pragma once
// The check the intraday and the tick chart share: in main windows of every size from the full
// screen down to the least, the chart laid out (its time axis thinned, its title clear of its
// scales), then the cursor on each point of the chart in turn, its time on the axis on a box
// that hides whole the axis labels it meets, and never under the detail box.
#include "charts/DayChartView.h"
#include "charts/kit/LeftDetView.h"
#include "charts/record/LabelPlace.h"
#include "charts/support/ChartWidths.h"
#include "charts/support/RecordingChartPainter.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace nuvela::testing_charts {

// Where a chart shows its points: the axis labels laid out, the place of point i (over the
// price box), whether the cursor put there stands on point i, and the axis's y.
struct ChartPoints {
    int32_t count = 0;
    std::function<std::vector<LabelPlace::Span>()> axisLabels;
    std::function<QPointF(int32_t)> pointAt;
    std::function<bool(int32_t)> cursorOn;
    std::function<qreal()> axisY;
};

inline void expectTheCursorTimeCoversTheAxisAtEveryWindowSize(DayChartView& chart, const ChartPoints& points) {
    for (const int windowWidth : kWindowWidths) {
        for (const int windowHeight : kWindowHeights) {
            SCOPED_TRACE(testing::Message() << "window " << windowWidth << "x" << windowHeight);
            chart.resize(chartIn(windowWidth, windowHeight));
            RecordingChartPainter laidOut;
            laidOut.measuresFont = true;
            chart.paintChart(laidOut);
            expectAxisLabelsApart(points.axisLabels(), chart.width());
            laidOut.expectTitleClearOfTheOtherTexts();
            if (chart.detailBox()->isHidden())
                QTest::mouseClick(&chart, Qt::LeftButton, {}, points.pointAt(points.count / 2).toPoint());
            ASSERT_FALSE(chart.detailBox()->isHidden());
            int hidden = 0;
            for (int32_t i = 0; i < points.count; ++i) {
                const QPointF at = points.pointAt(i);
                QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(&chart, &move);
                if (!points.cursorOn(i)) continue;  // points closer than a pixel
                RecordingChartPainter painter;
                painter.measuresFont = true;
                chart.paintChart(painter);
                hidden += painter.expectAxisTimeCoversTheLabelsItMeets(points.axisY());
                // In a short chart the detail box reaches down over the axis: the time stays
                // in sight beside it.
                EXPECT_FALSE(painter.boxOf(painter.texts.back()).intersects(QRectF(chart.detailBox()->geometry())));
                ASSERT_FALSE(::testing::Test::HasFailure()) << "the cursor on point " << i;
            }
            // (Where the detail box reaches down over the axis, the time stands right of it,
            // and may meet no label there.)
            const QRect box = chart.detailBox()->geometry();
            if (box.top() + box.height() < points.axisY()) {
                EXPECT_GT(hidden, 0) << "the cursor stood beside axis labels";
            }
        }
    }
}

}  // namespace nuvela::testing_charts
