#include "charts/panes/PricePane.h"

#include "charts/record/IPhConst.h"
#include "indicators/compute/PaneGeometry.h"

#include <cmath>

namespace nuvela {

namespace {
const QColor kRising(255, 0, 0);
const QColor kFalling(0, 255, 255);
}  // namespace

QColor PricePane::averageColor(int32_t overlay) {
    switch (DrawKlineCompute::kOverlays.at(static_cast<size_t>(overlay)).vc_value / 5) {
    case 1: return QColor(255, 128, 0);
    case 2: return QColor(255, 255, 0);
    case 3: return QColor(0, 255, 0);
    default: return QColor(128, 0, 128);
    }
}

void PricePane::dataChanged(const BarColumns& columns, int32_t from) {
    const int32_t computed = averages_.averageSeries(0).dataCount();
    if (from == 0 || computed == 0) averages_.calcuAverages(columns);
    else if (columns.count() > computed) averages_.addData(columns, from);
    else averages_.updateLastData(columns);
}

void PricePane::prepareDrawing(PaneDrawing& drawing) {
    bottom_ = viewSize().height() - kBottomGap;
    prepareFrame(drawing);
    if (dataNum() > 0 && visibleEnd() > visibleBegin() && cxPerLine() > 0) {
        range_ = averages_.priceRange(records(), visibleBegin(), visibleEnd());
        prepareBars(drawing);
        prepareAverages(drawing);
    }
    prepareLabels(drawing);
}

void PricePane::prepareFrame(PaneDrawing& drawing) const {
    const qreal W = viewSize().width();
    const qreal H = viewSize().height();
    const QColor white(255, 255, 255);
    drawing.line({60, kTop}, {W - 1, kTop}, white);
    drawing.line({60, kTop}, {60, H - 255}, white);
    drawing.line({W - 1, kTop}, {W - 1, H - 20}, white);
    drawing.line({60, H - 20}, {W - 1, H - 20}, white);
    drawing.line({60, H - 255}, {W - 1, H - 255}, white);
    drawing.line({60, H - 250}, {60, H - 145}, white);
    drawing.line({60, H - 141}, {60, H - 20}, white);
    drawing.line({60, H - 145}, {W - 1, H - 145}, white);
    const qreal d = (bottom_ - kTop) / 11;
    for (int k = 0; k < 5; ++k) {
        const qreal y = std::trunc(bottom_ - (2 * k + 1) * d);
        drawing.dashed({60, y}, {W, y});
    }
}

void PricePane::prepareBars(PaneDrawing& drawing) const {
    if (style_ != KLineBarStyle::Candles && style_ != KLineBarStyle::OhlcBars) return;
    const float cx = cxPerLine();
    const qreal inset = cx > 1.9f ? 1 : 0;
    const auto bars = records();
    // Collected by colour, so that a paint sets each pen once: wicks and ticks, then the
    // hollow rising bodies, then the filled falling ones.
    Strokes& rising = scratch_.rising;
    Strokes& falling = scratch_.falling;
    // The close tick of a flat OHLC bar (open equals close) is white, drawn under the
    // coloured strokes that meet it at the wick.
    std::vector<QLineF>& flatCloses = scratch_.flatCloses;
    flatCloses.clear();
    const auto shown = static_cast<size_t>(visibleEnd() - visibleBegin());
    for (Strokes* side : {&rising, &falling}) {
        side->lines.clear();
        side->bodies.clear();
        side->lines.reserve(3 * shown);
        side->bodies.reserve(shown);
    }
    for (int32_t i = visibleBegin(); i < visibleEnd(); ++i) {
        const IndicatorBar& bar = bars[static_cast<size_t>(i)];
        const IndicatorBar& previous = bars[static_cast<size_t>(i > 0 ? i - 1 : i)];
        const qreal x = slotLeft(i);
        const qreal xc = truncPixel(x + cx / 2.0);
        const qreal xr = truncPixel(x + cx);
        const qreal bodyX = truncPixel(x + inset);
        const qreal bodyW = std::max<qreal>(1, truncPixel(cx - 2 * inset));
        const qreal yo = yOf(bar.openPrice), yc = yOf(bar.closePrice);
        const qreal yh = yOf(bar.highPrice), yl = yOf(bar.lowPrice);
        const bool up = bar.closePrice > bar.openPrice;
        const bool down = bar.closePrice < bar.openPrice;
        Strokes& side = up ? rising : down ? falling : (bar.closePrice >= previous.closePrice ? rising : falling);
        if (style_ == KLineBarStyle::OhlcBars && !up && !down) {
            flatCloses.emplace_back(xc, yc, x, yc);
            side.lines.emplace_back(xc, yo, xr, yo);
            side.lines.emplace_back(xc, yh, xc, yl);
        } else if (style_ == KLineBarStyle::OhlcBars) {
            side.lines.emplace_back(xc, yh, xc, yl);
            side.lines.emplace_back(x, yo, xc, yo);
            side.lines.emplace_back(xc, yc, xr, yc);
        } else if (up) {
            side.lines.emplace_back(xc, yc, xc, yh);
            side.lines.emplace_back(xc, yo, xc, yl);
            side.bodies.emplace_back(bodyX, yc, bodyW, std::max<qreal>(1, yo - yc + 1));
        } else if (down) {
            side.lines.emplace_back(xc, yh, xc, yl);
            side.bodies.emplace_back(bodyX, yo, bodyW, std::max<qreal>(1, yc - yo + 1));
        } else {
            side.lines.emplace_back(xc, yh, xc, yl);
            side.lines.emplace_back(bodyX, yo, bodyX + bodyW, yo);
        }
    }
    drawing.lines(flatCloses, Qt::white);
    drawing.lines(rising.lines, kRising);
    drawing.lines(falling.lines, kFalling);
    drawing.outlines(rising.bodies, kRising);
    drawing.fills(falling.bodies, kFalling);
}

void PricePane::prepareAverages(PaneDrawing& drawing) const {
    const float cx = cxPerLine();
    std::vector<QLineF>& segments = scratch_.segments;
    segments.reserve(static_cast<size_t>(visibleEnd() - visibleBegin()));
    for (int32_t k = 0; k < averages_.avCount(); ++k) {
        const NSIntArray& series = averages_.averageSeries(k);
        segments.clear();
        QPointF previous;
        for (int32_t i = visibleBegin(); i < visibleEnd(); ++i) {
            const QPointF point(truncPixel(slotLeft(i) + cx / 2.0), yOf(series.getIntAtIndex(i)));
            if (i > visibleBegin()) segments.emplace_back(previous, point);
            previous = point;
        }
        drawing.lines(segments, averageColor(k));
    }
}

void PricePane::prepareLabels(PaneDrawing& drawing) const {
    if (range_.maxValue == kUnsetRange.maxValue) return;  // no window was ever drawn
    const std::vector<int64_t> labels = DrawKlineCompute::priceLabels(range_, dataNum() > 0);
    const qreal d = (bottom_ - kTop) / 11;
    for (size_t k = 0; k < labels.size(); ++k) {
        const QString text = QString::fromStdString(ToDot(labels[k], dot_));
        // Right-aligned against the pane's left edge at about 6 px a character.
        const qreal x = std::max<qreal>(0, 58 - 6.0 * text.size());
        drawing.text({x, std::trunc(bottom_ - 10 - (2 * k + 1) * d)}, text, Qt::white, 10);
    }
}

}  // namespace nuvela
