// Chart drawing operations on a QPainter.
#include "charts/kit/ChartPainter.h"

#include "shell/kit/APFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>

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

QString ChartPainter::elided(const QString& text, int pixelSize, qreal width) const {
    if (textWidth(text, pixelSize) <= width) return text;
    const QString ellipsis(QChar(0x2026));
    for (qsizetype kept = text.size() - 1; kept > 0; --kept) {
        const QString cut = text.left(kept) + ellipsis;
        if (textWidth(cut, pixelSize) <= width) return cut;
    }
    return ellipsis;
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

namespace {

// The pixels a solid 1 px flat-capped line along an axis covers: its length from the smaller
// end, one pixel across. Null for a line along neither axis.
std::optional<QRect> axisLinePixels(const QLineF& line) {
    if (line.x1() == line.x2()) {
        return QRect(static_cast<int>(std::floor(line.x1())), static_cast<int>(std::floor(std::min(line.y1(), line.y2()))),
                     1, static_cast<int>(std::round(std::abs(line.y2() - line.y1()))));
    }
    if (line.y1() == line.y2()) {
        return QRect(static_cast<int>(std::floor(std::min(line.x1(), line.x2()))), static_cast<int>(std::floor(line.y1())),
                     static_cast<int>(std::round(std::abs(line.x2() - line.x1()))), 1);
    }
    return std::nullopt;
}

bool isWholePixels(const QRectF& rect) {
    return rect.x() == std::floor(rect.x()) && rect.y() == std::floor(rect.y()) &&
           rect.width() == std::floor(rect.width()) && rect.height() == std::floor(rect.height());
}

}  // namespace

// Rectangles of whole pixels, filled in one call: the raster engine fills them far faster
// than it strokes, and one call spares the per-shape state changes.
void QtChartPainter::fillPixels(const QVector<QRect>& pixels, const QColor& color) {
    if (pixels.isEmpty()) return;
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    painter_.drawRects(pixels.constData(), static_cast<int>(pixels.size()));
    painter_.setBrush(Qt::NoBrush);
}

void QtChartPainter::strokeLines(const QVector<QLineF>& lines, const QColor& color, qreal width) {
    if (lines.isEmpty()) return;
    // Solid 1 px lines along an axis (wicks, columns, ticks) are filled as the pixels the
    // flat-capped line covers; other lines are stroked in one batch.
    const bool solidPixel = width == 1.0 && !painter_.testRenderHint(QPainter::Antialiasing);
    QVector<QRect> pixels;
    QVector<QLineF> stroked;
    for (const QLineF& line : lines) {
        const std::optional<QRect> covered = solidPixel ? axisLinePixels(line) : std::nullopt;
        if (!covered) stroked.append(line);
        else if (!covered->isEmpty()) pixels.append(*covered);
    }
    fillPixels(pixels, color);
    if (stroked.isEmpty()) return;
    painter_.setPen(chartPen(color, width, {}));
    painter_.drawLines(stroked);
}

void QtChartPainter::strokeRect(const QRectF& rect, const QColor& color) {
    // A rectangle at most two pixels wide or high is all outline (see strokeRects); a
    // stroke along it would miss its first row or column.
    const QRect pixels = rect.toRect();
    if (!pixels.isEmpty() && (pixels.width() <= 2 || pixels.height() <= 2)) {
        fillPixels({pixels}, color);
        return;
    }
    painter_.setPen(QPen(color, 1));
    painter_.setBrush(Qt::NoBrush);
    // The outline lies on the rectangle's own last row and column, inside its bounds.
    painter_.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

void QtChartPainter::strokeRects(const QVector<QRectF>& rects, const QColor& color) {
    if (rects.isEmpty()) return;
    // The outline lies on the rectangle's own first and last rows and columns. A rectangle
    // at most two pixels wide or high is all outline, so it is filled whole; the others are
    // their four edges.
    QVector<QRect> pixels;
    pixels.reserve(rects.size());
    for (const QRectF& r : rects) {
        const QRect p = r.toRect();
        if (p.isEmpty()) continue;
        if (p.width() <= 2 || p.height() <= 2) {
            pixels.append(p);
            continue;
        }
        pixels.append(QRect(p.left(), p.top(), p.width(), 1));
        pixels.append(QRect(p.left(), p.bottom(), p.width(), 1));
        pixels.append(QRect(p.left(), p.top() + 1, 1, p.height() - 2));
        pixels.append(QRect(p.right(), p.top() + 1, 1, p.height() - 2));
    }
    fillPixels(pixels, color);
}

void QtChartPainter::fillRects(const QVector<QRectF>& rects, const QColor& color) {
    QVector<QRect> pixels;
    pixels.reserve(rects.size());
    for (const QRectF& rect : rects) {
        if (isWholePixels(rect)) {
            if (!rect.isEmpty()) pixels.append(rect.toRect());
        } else {
            painter_.fillRect(rect, color);
        }
    }
    fillPixels(pixels, color);
}

void QtChartPainter::fillRect(const QRectF& rect, const QColor& color) { painter_.fillRect(rect, color); }

void QtChartPainter::drawText(QPointF topLeft, const QString& text, const QColor& color, int pixelSize) {
    painter_.setFont(APFont::defaultFont(static_cast<float>(pixelSize)));
    painter_.setPen(color);
    const QRectF box(topLeft, QSizeF(100000, 100000));
    painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

namespace {

// Widths of the texts measured in one font: the charts lay out the same labels (prices,
// times, percentages) on every preparation, and measuring shapes the text each time.
struct MeasuredTexts {
    static constexpr qsizetype kMostTexts = 4096;  // then measured afresh, so a long day cannot grow it
    QFont font;
    QHash<QString, qreal> widths;
};

}  // namespace

qreal ChartFont::textWidth(const QString& text, int pixelSize) {
    static QHash<int, MeasuredTexts> measured;  // by pixel size; the GUI thread only
    const QFont font = APFont::defaultFont(static_cast<float>(pixelSize));
    MeasuredTexts& texts = measured[pixelSize];
    if (!(texts.font == font) || texts.widths.size() >= MeasuredTexts::kMostTexts) {
        texts.font = font;
        texts.widths.clear();
    }
    const auto found = texts.widths.constFind(text);
    if (found != texts.widths.constEnd()) return *found;
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    texts.widths.insert(text, width);
    return width;
}

qreal ChartFont::lineHeight(int pixelSize) {
    return QFontMetricsF(APFont::defaultFont(static_cast<float>(pixelSize))).height();
}

qreal ChartFont::ascent(int pixelSize) {
    return QFontMetricsF(APFont::defaultFont(static_cast<float>(pixelSize))).ascent();
}

QString ChartFont::elided(const QString& text, int pixelSize, qreal width) {
    if (textWidth(text, pixelSize) <= width) return text;
    return QFontMetricsF(APFont::defaultFont(static_cast<float>(pixelSize))).elidedText(text, Qt::ElideRight, width);
}

qreal QtChartPainter::textWidth(const QString& text, int pixelSize) const { return ChartFont::textWidth(text, pixelSize); }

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
    const QPolygonF corners({from + normal * far, to + normal * far, to - normal * far, from - normal * far});
    const QRectF box = corners.boundingRect();
    const QRect pixels = box.toRect();
    // A band along an axis between whole pixels is a rectangle: clipped to as such, it takes
    // the same pixels without the raster work of a path.
    const bool wholeRect = (unit.x() == 0 || unit.y() == 0) && pixels.x() == box.x() && pixels.y() == box.y() &&
                           pixels.width() == box.width() && pixels.height() == box.height();
    if (wholeRect) {
        painter_.setClipRect(pixels, Qt::IntersectClip);
    } else {
        QPainterPath band;
        band.addPolygon(corners);
        band.closeSubpath();
        painter_.setClipPath(band, Qt::IntersectClip);
    }
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, startColor);
    gradient.setColorAt(1, endColor);
    gradient.setSpread(QGradient::PadSpread);
    painter_.fillRect(clip, gradient);
    painter_.restore();
}

}  // namespace nuvela
