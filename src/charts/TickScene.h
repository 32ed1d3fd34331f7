#pragma once
// What the tick chart draws, prepared with pixel coordinates whenever the ticks, the
// window or the size change, so that a paint pass only walks finished items: the dark
// gradient, the price box with its grid rows, the volume box, the seven grid columns, the
// title, the price and percent scales, the volume scale, the price line, one volume bar
// per tick, the time labels and the last price and volume.
//
// Layout in the chart's own coordinates (origin top left, W x H): the boxes run from x 60
// to W - 60; the price box from y 20 to H - 220, the volume box from H - 215 to H - 15 (in
// a short chart the volume box gives way first: DayChartHeights); the time labels sit
// below the volume box, one at each grid column, thinned as the intraday chart's so that
// no two touch (LabelPlace). The window's ticks stand at equal steps, tick k at the centre
// of step k.
//
// The price scale is centred on the middle of the window's price range; its grid rows are
// labelled a whole number of price units apart, enough for the line to stay inside the
// box, so every label is the price at its row. Percentages are against the previous close
// when the quote has one, else against the middle price, with the decimals that keep
// neighbouring rows apart (PercentLabels). The volume scale's labels are
// whole lots at the rows they stand on; the largest bar reaches about half the box.
// GUI thread.
#include "charts/kit/ChartPainter.h"
#include "charts/record/LabelPlace.h"
#include "charts/record/TickChartData.h"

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

class TickScene {
public:
    static constexpr qreal kSide = 60;          // left and right margins of the boxes
    static constexpr qreal kPriceTop = 20;
    static constexpr qreal kRowHeight = 20;     // wanted height of a price grid row
    static constexpr int kVolumeRows = 5;
    static constexpr int kColumns = 7;          // grid columns of the plotting width
    static constexpr int kLabelSize = 10;
    static constexpr int kTextSize = 12;

    struct Text {
        QPointF topLeft;
        QString text;
        QColor color;
        int size = kLabelSize;
    };

    // Lays out the data for a chart of `size`; `painter` measures texts.
    void prepare(const TickChartData& data, QSizeF size, const QString& title, uint32_t dot,
                 const ChartPainter& painter);
    void paint(ChartPainter& painter) const;

    // The tick under x (a buffer index), when x lies over the window's ticks.
    std::optional<int32_t> tickAt(qreal x) const;
    // The x of a buffer tick of the window.
    qreal xOfTick(int32_t index) const { return mLeft + (index - mFirst + 0.5) * mStep; }

    qreal left() const { return mLeft; }
    qreal right() const { return mRight; }
    qreal priceTop() const { return kPriceTop; }
    qreal priceBottom() const { return mPriceBottom; }
    qreal volumeTop() const { return mVolumeTop; }
    qreal volumeBottom() const { return mVolumeBottom; }
    qreal step() const { return mStep; }
    int32_t rows() const { return mRows; }
    qreal rowHeight() const { return mRowHeight; }
    int64_t priceStep() const { return mPriceStep; }
    int64_t volumeStep() const { return mVolumeStep; }

    // One point a tick; with more than two ticks a pixel, four points a pixel column.
    const QVector<QPointF>& pricePoints() const { return mPricePoints; }
    const QVector<QLineF>& volumeBars() const { return mVolumeBars; }
    const std::vector<Text>& texts() const { return mTexts; }
    // Where the time labels stand along the axis, left to right.
    const std::vector<LabelPlace::Span>& axisSpans() const { return mAxisSpans; }
    // The y of a price on the prepared scale. Inline: a dense window converts thousands.
    qreal yOfPrice(int64_t price) const {
        const qreal halfHeight = (mPriceBottom - kPriceTop) / 2;
        return mBaseLine - static_cast<qreal>(price - mBasePrice) * halfHeight / static_cast<qreal>(mPriceSpan);
    }

private:
    void layOutFrame(bool withTicks);
    void layOutScales(const TickChartData& data, uint32_t dot, const ChartPainter& painter);
    void layOutSeries(const TickChartData& data, uint32_t dot);
    template <class BarTop>
    void layOutDenseSeries(const TickChartData& data, const BarTop& barTop);
    void layOutTimes(const TickChartData& data, const ChartPainter& painter);
    void addRightAligned(qreal rightEdge, qreal y, const QString& text, const QColor& color, int size,
                         const ChartPainter& painter);

    QSizeF mSize;
    qreal mLeft = kSide;
    qreal mRight = kSide;
    qreal mPriceBottom = 0;
    qreal mVolumeTop = 0;
    qreal mVolumeBottom = 0;
    qreal mBaseLine = 0;
    int32_t mRows = 1;
    qreal mRowHeight = 0;
    qreal mStep = 0;
    int32_t mFirst = 0;
    int32_t mCount = 0;  // ticks in the window
    int64_t mBasePrice = 0;
    int64_t mPriceSpan = 1;  // price units from the middle row to the box's top edge
    int64_t mPriceStep = 0;
    int64_t mVolumeStep = 0;
    qreal mTitleEnd = 0;  // the right end of the title

    QVector<QLineF> mSolid;   // white, 1 px
    QVector<QLineF> mThin;    // white, 0.2 px
    QVector<QLineF> mDashed;  // white, 0.2 px, dashed
    QVector<QPointF> mPricePoints;
    QVector<QLineF> mVolumeBars;
    std::vector<Text> mTexts;
    std::vector<LabelPlace::Span> mAxisSpans;
};

}  // namespace nuvela
