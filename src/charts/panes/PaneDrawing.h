#pragma once
// What a pane draws, prepared ahead of painting: lines, filled and outlined rectangles and
// texts with their pixel coordinates, in drawing order. Consecutive lines of one pen, and
// consecutive rectangles of one colour, form a batch, so a paint changes the pen once per
// colour run. GUI thread only.
#include "charts/kit/ChartPainter.h"

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QRgba64>
#include <QString>
#include <QVector>

#include <algorithm>
#include <span>
#include <vector>

namespace nuvela {

class PaneDrawing {
public:
    // Forgets what was drawn; the storage stays for the next preparation.
    void clear() { used_ = 0; }
    bool empty() const { return used_ == 0; }

    void line(QPointF from, QPointF to, const QColor& color) { lineWith(from, to, color, 1.0, {}); }
    // The white dashed grid line of the charts.
    void dashed(QPointF from, QPointF to);
    void lineWith(QPointF from, QPointF to, const QColor& color, qreal width, const QVector<qreal>& dash);
    void fill(const QRectF& rect, const QColor& color);
    void outline(const QRectF& rect, const QColor& color);
    // Where a batch went: its op and the index of its first element there (nowhere for an
    // empty batch), so that a pane can later rewrite the strokes of one bar in place.
    struct Place {
        static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
        std::size_t op = kNowhere;
        qsizetype index = 0;
        bool valid() const { return op != kNowhere; }
        Place at(qsizetype k) const { return {op, index + k}; }
        bool operator==(const Place&) const = default;
    };
    // As line, fill and outline called for each in turn, at a fraction of the cost.
    Place lines(std::span<const QLineF> lines, const QColor& color);
    Place fills(std::span<const QRectF> rects, const QColor& color);
    Place outlines(std::span<const QRectF> rects, const QColor& color);
    // Replace the line or rectangle at a place a batch of this preparation gave; the op
    // keeps its pen and its order.
    void replaceLine(Place place, const QLineF& line);
    void replaceRect(Place place, const QRectF& rect);
    void text(QPointF topLeft, const QString& text, const QColor& color, int pixelSize);

    void paint(ChartPainter& painter) const;
    // Only what may cover pixels of `region` (the painter is clipped to it).
    void paint(ChartPainter& painter, const QRectF& region) const;

private:
    enum class Kind { Lines, Fill, Outline, Text };
    struct Op;
    void rectOp(Kind kind, const QRectF& rect, const QColor& color);
    Place rectOps(Kind kind, std::span<const QRectF> rects, const QColor& color);
    // Lines and rectangles alike: a run appended to the op's `items`, and one item replaced;
    // the op's box grows by `margin` around them and its order follows.
    template <class T>
    static qsizetype appendRun(Op& op, QVector<T>& items, std::span<const T> run, qreal margin);
    template <class T>
    static void replaceAt(Op& op, QVector<T>& items, qsizetype index, const T& item, qreal margin);
    // The op last added, when it is of this kind and colour.
    Op* lastOf(Kind kind, const QColor& color);
    // A new op at the end, reusing the storage of an op of an earlier preparation.
    Op& addOp(Kind kind, const QColor& color);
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
        QRgba64 rgba;  // the colour, compared cheaply
        // The box around every line and rectangle of the op with the margin a paint of a
        // region tests them with: a region outside it skips the op whole.
        qreal left = 0, top = 0, right = 0, bottom = 0;
        void extend(qreal x1, qreal y1, qreal x2, qreal y2, qreal margin);
        // Elements that came left to right (the bars in their order): a paint of a narrow
        // region looks only at those near it. The widest element bounds how far left of the
        // region one may start and still reach into it.
        struct Order {
            bool ordered = true;
            qreal lastLeft = 0, widest = 0;
            void follow(qreal elementLeft, qreal elementRight) {
                ordered = ordered && elementLeft >= lastLeft;
                lastLeft = elementLeft;
                widest = std::max(widest, elementRight - elementLeft);
            }
        };
        Order order;
    };
    std::vector<Op> ops_;  // the first used_ are this preparation's
    std::size_t used_ = 0;
    // What a paint of a region draws of one op, kept so that a paint allocates nothing.
    mutable QVector<QLineF> lineScratch_;
    mutable QVector<QRectF> rectScratch_;
};

}  // namespace nuvela
