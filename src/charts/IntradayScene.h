#pragma once
// What the intraday chart draws, prepared with pixel coordinates when the data or the size
// change, so that a paint pass only walks finished items: the price box with its grid, the
// volume box, the time axis labelled with the windows' own times, the price line, the
// average-price line, the per-minute volume bars, the open-interest line, and the price,
// percent and volume scales.
//
// Layout in the chart's own coordinates (origin top left, W x H): the boxes run from x 60
// to W - 60; the price box from y 20 to H - 220, the volume box from H - 215 to H - 15 (in a
// short chart the volume box gives way first: DayChartHeights); the time axis texts sit
// below the volume box, thinned so that no two touch, the day's close always at the right
// end (LabelPlace). Point i of the day is at x 60 + i x step, the day's last slot on the
// right edge.
//
// The price scale is symmetric about the base price (the previous close): its step is a
// whole number of price units, large enough that the lines stay inside the box. The volume
// scale's top label is at least the largest minute volume, so the bars stay inside theirs.
// GUI thread.
#include "charts/kit/ChartPainter.h"
#include "charts/record/IntradayMinutes.h"
#include "charts/record/LabelPlace.h"

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

struct SceneText {
    QPointF topLeft;
    QString text;
    QColor color;
    int size = 10;
};

class IntradayScene {
public:
    static constexpr qreal kSide = 60;
    static constexpr qreal kPriceTop = 20;
    static constexpr qreal kGridRow = 20;
    static constexpr int kTextSize = 10;

    // Lays the minutes out in a chart of `size`; `title` heads it, `dot` gives the
    // product's decimals; `painter` measures texts.
    void prepare(const IntradayMinutes& minutes, QSizeF size, const QString& title, uint32_t dot,
                 const ChartPainter& painter);
    // Draws the prepared items.
    void paint(ChartPainter& painter) const;

    qreal left() const { return kSide; }
    qreal right() const { return size_.width() - kSide; }
    qreal priceTop() const { return kPriceTop; }
    qreal priceBottom() const { return priceBottom_; }
    qreal volumeTop() const { return volumeTop_; }
    qreal volumeBottom() const { return volumeBottom_; }
    int32_t gridRows() const { return gridRows_; }
    qreal step() const { return step_; }
    qreal xOf(int32_t slot) const { return kSide + slot * step_; }
    // The horizontal step between two points of a day of `slotTotal` points in a chart `width` wide.
    static qreal stepFor(qreal width, int32_t slotTotal);
    // The record nearest to x among `count` records, within 0 .. count - 1; none without records.
    static std::optional<int32_t> slotNear(qreal x, qreal width, int32_t slotTotal, int32_t count);

    // The scales as drawn (for tests and the cross-hair).
    int64_t priceStep() const { return priceStep_; }
    int64_t volumeStep() const { return volumeStep_; }
    const QVector<QPointF>& pricePoints() const { return pricePoints_; }
    const QVector<QPointF>& averagePoints() const { return averagePoints_; }
    const QVector<QPointF>& holdPoints() const { return holdPoints_; }
    const QVector<QLineF>& volumeBars() const { return volumeBars_; }
    const std::vector<SceneText>& axisTexts() const { return axisTexts_; }
    // Where the axis texts stand along the axis, in their order.
    const std::vector<LabelPlace::Span>& axisSpans() const { return axisSpans_; }
    const std::vector<SceneText>& scaleTexts() const { return scaleTexts_; }
    const SceneText& title() const { return title_; }

private:
    void prepareFrame();
    void prepareAxis(const IntradayMinutes& minutes, const ChartPainter& painter);
    void prepareLines(const IntradayMinutes& minutes);
    void prepareScales(const IntradayMinutes& minutes, uint32_t dot, const ChartPainter& painter);
    qreal priceY(int64_t price) const;

    QSizeF size_;
    qreal priceBottom_ = 0;
    qreal volumeTop_ = 0;
    qreal volumeBottom_ = 0;
    int32_t count_ = 0;
    int32_t gridRows_ = 2;
    qreal step_ = 0;
    int64_t center_ = 0;     // the price on the middle line
    int64_t priceStep_ = 1;  // price units per grid row
    int64_t volumeStep_ = 1;
    SceneText title_;
    QVector<QLineF> frameLines_;  // 1 px white
    QVector<QLineF> gridLines_;   // thin solid white
    QVector<QLineF> dashLines_;   // thin dashed white
    QVector<QPointF> pricePoints_;
    QVector<QPointF> averagePoints_;
    QVector<QPointF> holdPoints_;
    QVector<QLineF> volumeBars_;
    std::vector<SceneText> axisTexts_;
    std::vector<LabelPlace::Span> axisSpans_;
    std::vector<SceneText> scaleTexts_;
};

}  // namespace nuvela
