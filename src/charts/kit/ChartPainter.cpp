// Chart drawing operations on a QPainter.
#include "charts/kit/ChartPainter.h"

#include "shell/kit/APFont.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace nuvela {

void ChartPainter::strokePolyline(const QVector<QPointF>& points, const QColor& color, qreal width) {
    for (qsizetype i = 1; i < points.size(); ++i) strokeLine(points[i - 1], points[i], color, width, {});
}

void ChartPainter::strokeLines(const QVector<QLineF>& lines, const QColor& color, qreal width) {
    for (const QLineF& line : lines) strokeLine(line.p1(), line.p2(), color, width, {});
}

void ChartPainter::strokeRects(const QVector<QRectF>& rects, const QColor& color) {
    for (const QRectF& rect : rects) strokeRect(rect, color);
}

void ChartPainter::fillRects(const QVector<QRectF>& rects, const QColor& color) {
    for (const QRectF& rect : rects) fillRect(rect, color);
}

QtChartPainter::QtChartPainter(QPainter& painter) : painter_(painter) {}

namespace {

QPen chartPen(const QColor& color, qreal width, const QVector<qreal>& dash) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    if (!dash.isEmpty() && width > 0) {
        // Qt counts dash lengths in pen widths, a thin pen's as 1 px; the charts give pixels.
        const qreal unit = std::max<qreal>(width, 1.0);
        QVector<qreal> pattern;
        pattern.reserve(dash.size());
        for (const qreal length : dash) pattern.append(length / unit);
        pen.setDashPattern(pattern);
    }
    return pen;
}

}  // namespace

void QtChartPainter::strokeLine(QPointF from, QPointF to, const QColor& color, qreal width,
                                const QVector<qreal>& dash) {
    painter_.setPen(chartPen(color, width, dash));
    painter_.drawLine(QLineF(from, to));
}

void QtChartPainter::strokePolyline(const QVector<QPointF>& points, const QColor& color, qreal width) {
    if (points.size() < 2) return;
    painter_.setPen(chartPen(color, width, {}));
    painter_.drawPolyline(points.constData(), static_cast<int>(points.size()));
}

void QtChartPainter::strokeLines(const QVector<QLineF>& lines, const QColor& color, qreal width) {
    if (lines.isEmpty()) return;
    // Solid 1 px lines along an axis (wicks, columns, ticks) are filled as one-pixel-wide
    // rectangles over the pixels the flat-capped line covers (its length, from the smaller
    // end): the raster engine fills far faster than it strokes. Other lines are stroked
    // in one batch.
    const bool solidPixel = width == 1.0 && !painter_.testRenderHint(QPainter::Antialiasing);
    QVector<QLineF> stroked;
    for (const QLineF& line : lines) {
        if (solidPixel && line.x1() == line.x2()) {
            painter_.fillRect(QRectF(std::floor(line.x1()), std::floor(std::min(line.y1(), line.y2())), 1,
                                     std::round(std::abs(line.y2() - line.y1()))),
                              color);
        } else if (solidPixel && line.y1() == line.y2()) {
            painter_.fillRect(QRectF(std::floor(std::min(line.x1(), line.x2())), std::floor(line.y1()),
                                     std::round(std::abs(line.x2() - line.x1())), 1),
                              color);
        } else {
            stroked.append(line);
        }
    }
    if (stroked.isEmpty()) return;
    painter_.setPen(chartPen(color, width, {}));
    painter_.drawLines(stroked);
}

void QtChartPainter::strokeRect(const QRectF& rect, const QColor& color) {
    painter_.setPen(QPen(color, 1));
    painter_.setBrush(Qt::NoBrush);
    // The outline lies on the rectangle's own last row and column, inside its bounds.
    painter_.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

void QtChartPainter::strokeRects(const QVector<QRectF>& rects, const QColor& color) {
    if (rects.isEmpty()) return;
    // Each outline as its four edges, filled: the same pixels as strokeRect, far faster.
    for (const QRectF& r : rects) {
        const QRect p = r.toRect();
        if (p.width() < 3 || p.height() < 3) {
            strokeRect(r, color);
            continue;
        }
        painter_.fillRect(QRect(p.left(), p.top(), p.width(), 1), color);
        painter_.fillRect(QRect(p.left(), p.bottom(), p.width(), 1), color);
        painter_.fillRect(QRect(p.left(), p.top() + 1, 1, p.height() - 2), color);
        painter_.fillRect(QRect(p.right(), p.top() + 1, 1, p.height() - 2), color);
    }
}

void QtChartPainter::fillRect(const QRectF& rect, const QColor& color) { painter_.fillRect(rect, color); }

void QtChartPainter::drawText(QPointF topLeft, const QString& text, const QColor& color, int pixelSize) {
    painter_.setFont(APFont::defaultFont(static_cast<float>(pixelSize)));
    painter_.setPen(color);
    const QRectF box(topLeft, QSizeF(100000, 100000));
    painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

qreal QtChartPainter::textWidth(const QString& text, int pixelSize) const {
    return QFontMetricsF(APFont::defaultFont(static_cast<float>(pixelSize))).horizontalAdvance(text);
}

void QtChartPainter::fillGradient(const QRectF& clip, QPointF start, QPointF end, const QColor& startColor,
                                  const QColor& endColor, bool extendBefore, bool extendAfter) {
    const QLineF axis(start, end);
    if (axis.length() <= 0) return;
    painter_.save();
    painter_.setClipRect(clip, Qt::IntersectClip);
    // Without an extension the gradient stops at the perpendicular through its end:
    // clip to the band between the ends, opened on the extended sides.
    const QPointF unit = (end - start) / axis.length();
    const QPointF normal(-unit.y(), unit.x());
    const qreal far = 4.0 * (std::abs(clip.width()) + std::abs(clip.height()) + axis.length());
    const QPointF from = extendBefore ? start - unit * far : start;
    const QPointF to = extendAfter ? end + unit * far : end;
    QPainterPath band;
    band.addPolygon(QPolygonF({from + normal * far, to + normal * far, to - normal * far, from - normal * far}));
    band.closeSubpath();
    painter_.setClipPath(band, Qt::IntersectClip);
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, startColor);
    gradient.setColorAt(1, endColor);
    gradient.setSpread(QGradient::PadSpread);
    painter_.fillRect(clip, gradient);
    painter_.restore();
}

}  // namespace nuvela
