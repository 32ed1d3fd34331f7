#pragma once
// What a pane draws, prepared ahead of painting: lines, filled and outlined rectangles and
// texts with their pixel coordinates, in drawing order. Consecutive lines of one pen, and
// consecutive rectangles of one colour, form a batch, so a paint changes the pen once per
// colour run. GUI thread only.
#include "charts/kit/ChartPainter.h"

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <vector>

namespace nuvela {

class PaneDrawing {
public:
    void clear() { ops_.clear(); }
    bool empty() const { return ops_.empty(); }

    void line(QPointF from, QPointF to, const QColor& color) { lineWith(from, to, color, 1.0, {}); }
    // The white dashed grid line of the charts.
    void dashed(QPointF from, QPointF to);
    void lineWith(QPointF from, QPointF to, const QColor& color, qreal width, const QVector<qreal>& dash);
    void fill(const QRectF& rect, const QColor& color);
    void outline(const QRectF& rect, const QColor& color);
    void text(QPointF topLeft, const QString& text, const QColor& color, int pixelSize);

    void paint(ChartPainter& painter) const;
    // Only what may cover pixels of `region` (the painter is clipped to it).
    void paint(ChartPainter& painter, const QRectF& region) const;

private:
    enum class Kind { Lines, Fill, Outline, Text };
    void rectOp(Kind kind, const QRectF& rect, const QColor& color);
    struct Op {
        Kind kind = Kind::Lines;
        QColor color;
        qreal width = 1.0;
        QVector<qreal> dash;
        QVector<QLineF> lines;
        QVector<QRectF> rects;
        QPointF at;
        QString text;
        int pixelSize = 0;
    };
    std::vector<Op> ops_;
};

}  // namespace nuvela
