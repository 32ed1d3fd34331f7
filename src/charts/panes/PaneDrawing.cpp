#include "charts/panes/PaneDrawing.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <numeric>
#include <optional>
#include <span>

namespace nuvela {

void PaneDrawing::dashed(QPointF from, QPointF to) {
    lineWith(from, to, Qt::white, 0.2, {5.0, 5.0});
}

PaneDrawing::Op* PaneDrawing::lastOf(Kind kind, const QColor& color) {
    if (used_ == 0) return nullptr;
    Op& last = ops_[used_ - 1];
    // Colours of the same strength draw the same pixels, whatever their spec.
    return last.kind == kind && last.rgba == color.rgba64() ? &last : nullptr;
}

PaneDrawing::Op& PaneDrawing::addOp(Kind kind, const QColor& color) {
    if (used_ == ops_.size()) ops_.emplace_back();
    Op& op = ops_[used_++];
    op.kind = kind;
    op.color = color;
    op.rgba = color.rgba64();
    op.width = 1.0;
    op.dash.clear();
    op.lines.clear();
    op.rects.clear();
    op.text.clear();
    op.pixelSize = 0;
    op.left = op.top = std::numeric_limits<qreal>::max();
    op.right = op.bottom = std::numeric_limits<qreal>::lowest();
    op.order = {true, std::numeric_limits<qreal>::lowest(), 0};
    return op;
}

namespace {

qreal leftOf(const QLineF& line) { return std::min(line.x1(), line.x2()); }
qreal rightOf(const QLineF& line) { return std::max(line.x1(), line.x2()); }
qreal leftOf(const QRectF& rect) { return std::min(rect.left(), rect.right()); }
qreal rightOf(const QRectF& rect) { return std::max(rect.left(), rect.right()); }
qreal topOf(const QLineF& line) { return std::min(line.y1(), line.y2()); }
qreal bottomOf(const QLineF& line) { return std::max(line.y1(), line.y2()); }
qreal topOf(const QRectF& rect) { return std::min(rect.top(), rect.bottom()); }
qreal bottomOf(const QRectF& rect) { return std::max(rect.top(), rect.bottom()); }

// After the element at `index` was replaced: still in order with its neighbours?
template <class T>
bool inOrderAt(const QVector<T>& items, qsizetype index) {
    const qreal left = leftOf(items[index]);
    return (index == 0 || leftOf(items[index - 1]) <= left) &&
           (index + 1 == items.size() || left <= leftOf(items[index + 1]));
}

}  // namespace



void PaneDrawing::Op::extend(qreal x1, qreal y1, qreal x2, qreal y2, qreal margin) {
    left = std::min(left, std::min(x1, x2) - margin);
    right = std::max(right, std::max(x1, x2) + margin);
    top = std::min(top, std::min(y1, y2) - margin);
    bottom = std::max(bottom, std::max(y1, y2) + margin);
}

void PaneDrawing::lineWith(QPointF from, QPointF to, const QColor& color, qreal width,
                           const QVector<qreal>& dash) {
    Op* last = lastOf(Kind::Lines, color);
    const QLineF line(from, to);
    if (last && last->width == width && last->dash == dash) {
        last->lines.append(line);
        last->extend(from.x(), from.y(), to.x(), to.y(), 2);
        last->order.follow(leftOf(line), rightOf(line));
        return;
    }
    Op& op = addOp(Kind::Lines, color);
    op.width = width;
    op.dash = dash;
    op.lines.append(line);
    op.extend(from.x(), from.y(), to.x(), to.y(), 2);
    op.order.follow(leftOf(line), rightOf(line));
}

void PaneDrawing::rectOp(Kind kind, const QRectF& rect, const QColor& color) {
    Op* op = lastOf(kind, color);
    if (!op) op = &addOp(kind, color);
    op->rects.append(rect);
    op->extend(rect.left(), rect.top(), rect.right(), rect.bottom(), 1);
    op->order.follow(leftOf(rect), rightOf(rect));
}

template <class T>
qsizetype PaneDrawing::appendRun(Op& op, QVector<T>& items, std::span<const T> run, qreal margin) {
    const auto start = items.size();
    items.resize(start + static_cast<qsizetype>(run.size()));
    std::copy(run.begin(), run.end(), items.begin() + start);
    // The run's box and order are found first and given to the op once.
    qreal left = std::numeric_limits<qreal>::max(), top = left;
    qreal right = std::numeric_limits<qreal>::lowest(), bottom = right;
    Op::Order order = op.order;
    for (const T& item : run) {
        order.follow(leftOf(item), rightOf(item));
        left = std::min(left, leftOf(item));
        right = std::max(right, rightOf(item));
        top = std::min(top, topOf(item));
        bottom = std::max(bottom, bottomOf(item));
    }
    op.extend(left, top, right, bottom, margin);
    op.order = order;
    return start;
}

// The op's box only grows: it stays a box around every element, which is all a paint of
// a region asks of it.
template <class T>
void PaneDrawing::replaceAt(Op& op, QVector<T>& items, qsizetype at, const T& item, qreal margin) {
    items[at] = item;
    op.extend(leftOf(item), topOf(item), rightOf(item), bottomOf(item), margin);
    op.order.widest = std::max(op.order.widest, rightOf(item) - leftOf(item));
    op.order.ordered = op.order.ordered && inOrderAt(items, at);
}

PaneDrawing::Place PaneDrawing::lines(std::span<const QLineF> lines, const QColor& color) {
    if (lines.empty()) return {};
    Op* op = lastOf(Kind::Lines, color);
    if (!op || op->width != 1.0 || !op->dash.isEmpty()) op = &addOp(Kind::Lines, color);
    return {static_cast<std::size_t>(op - ops_.data()), appendRun(*op, op->lines, lines, 2)};
}

PaneDrawing::Place PaneDrawing::rectOps(Kind kind, std::span<const QRectF> rects, const QColor& color) {
    if (rects.empty()) return {};
    Op* op = lastOf(kind, color);
    if (!op) op = &addOp(kind, color);
    return {static_cast<std::size_t>(op - ops_.data()), appendRun(*op, op->rects, rects, 1)};
}

PaneDrawing::Place PaneDrawing::fills(std::span<const QRectF> rects, const QColor& color) {
    return rectOps(Kind::Fill, rects, color);
}

PaneDrawing::Place PaneDrawing::outlines(std::span<const QRectF> rects, const QColor& color) {
    return rectOps(Kind::Outline, rects, color);
}

void PaneDrawing::replaceLine(Place place, const QLineF& line) {
    Op& op = ops_.at(place.op);
    replaceAt(op, op.lines, place.index, line, 2);
}

void PaneDrawing::replaceRect(Place place, const QRectF& rect) {
    Op& op = ops_.at(place.op);
    replaceAt(op, op.rects, place.index, rect, 1);
}

void PaneDrawing::fill(const QRectF& rect, const QColor& color) { rectOp(Kind::Fill, rect, color); }

void PaneDrawing::outline(const QRectF& rect, const QColor& color) { rectOp(Kind::Outline, rect, color); }

void PaneDrawing::text(QPointF topLeft, const QString& text, const QColor& color, int pixelSize) {
    Op& op = addOp(Kind::Text, color);
    op.at = topLeft;
    op.text = text;
    op.pixelSize = pixelSize;
}

namespace {

// A texts' extent is not known here; a generous box keeps every glyph in.
QRectF textBox(QPointF topLeft) { return QRectF(topLeft, QSizeF(400, 30)); }

// The bounds of a region, taken once per paint, and the overlap test QRectF::intersects
// makes, inline: a paint of a small region tests every line and rectangle of the drawing.
struct Bounds {
    qreal left, right, top, bottom;
    explicit Bounds(const QRectF& region) {
        left = right = region.x();
        (region.width() < 0 ? left : right) += region.width();
        top = bottom = region.y();
        (region.height() < 0 ? top : bottom) += region.height();
    }
    bool empty() const { return left == right || top == bottom; }
    // As QRectF(x, y, w, h).intersects(the region).
    bool meets(qreal x, qreal y, qreal w, qreal h) const {
        qreal l = x, r = x;
        (w < 0 ? l : r) += w;
        qreal t = y, b = y;
        (h < 0 ? t : b) += h;
        if (l == r || t == b || empty()) return false;
        return l < right && left < r && t < bottom && top < b;
    }
};

// A line's bounding box, 2 px wider on every side (a thick or slanted line's pixels).
bool touches(const QLineF& line, const Bounds& region) {
    const qreal x = std::min(line.x1(), line.x2());
    const qreal y = std::min(line.y1(), line.y2());
    return region.meets(x - 2, y - 2, std::abs(line.dx()) + 4, std::abs(line.dy()) + 4);
}

// A rectangle, 1 px wider on every side (an outline's pen).
bool touches(const QRectF& rect, const Bounds& region) {
    return region.meets(rect.x() - 1, rect.y() - 1, rect.width() + 2, rect.height() + 2);
}

// A dashed line along an axis, cut to the part near `region`: its start moves on by whole
// dash periods, so every dash left keeps its place; the painter is clipped to the region.
// Null when nothing of the line is left.
std::optional<QLineF> nearRegion(const QLineF& line, const QRectF& region, qreal period) {
    const bool horizontal = line.y1() == line.y2();
    if ((!horizontal && line.x1() != line.x2()) || period <= 0) return line;
    const qreal from = horizontal ? line.x1() : line.y1();
    const qreal to = horizontal ? line.x2() : line.y2();
    const qreal low = (horizontal ? region.left() : region.top()) - 2;
    const qreal high = (horizontal ? region.right() : region.bottom()) + 2;
    qreal start = from;
    qreal end = to;
    if (from <= to) {
        if (low > from) start = from + std::floor((low - from) / period) * period;
        end = std::min(to, high);
        if (start >= end && from != to) return std::nullopt;
    } else {
        if (high < from) start = from - std::floor((from - high) / period) * period;
        end = std::max(to, low);
        if (start <= end) return std::nullopt;
    }
    return horizontal ? QLineF(start, line.y1(), end, line.y2()) : QLineF(line.x1(), start, line.x2(), end);
}

// Calls `visit` with every element that may lie within `margin` of the region: of elements
// in order, only the run from the first that may reach the region (none is wider than
// `widest`) to the last that starts before its right edge.
template <class T, class Visit>
void forEachNear(bool ordered, qreal widest, const QVector<T>& items, const Bounds& region, qreal margin,
                 Visit&& visit) {
    if (!ordered) {
        for (const T& item : items) visit(item);
        return;
    }
    const qreal reach = region.left - margin - widest;
    auto it = std::partition_point(items.begin(), items.end(), [reach](const T& item) { return leftOf(item) < reach; });
    for (; it != items.end() && leftOf(*it) - margin < region.right; ++it) visit(*it);
}

}  // namespace

void PaneDrawing::paint(ChartPainter& painter, const QRectF& region) const {
    const Bounds bounds(region);
    QVector<QLineF>& lines = lineScratch_;
    QVector<QRectF>& rects = rectScratch_;
    for (const Op& op : std::span(ops_).first(used_)) {
        if (op.kind != Kind::Text && !bounds.meets(op.left, op.top, op.right - op.left, op.bottom - op.top)) continue;
        switch (op.kind) {
        case Kind::Lines: {
            lines.clear();
            forEachNear(op.order.ordered, op.order.widest, op.lines, bounds, 2, [&](const QLineF& line) {
                if (touches(line, bounds)) lines.append(line);
            });
            if (lines.isEmpty()) break;
            if (op.dash.isEmpty()) {
                painter.strokeLines(lines, op.color, op.width);
            } else {
                const qreal period = std::accumulate(op.dash.begin(), op.dash.end(), qreal{0});
                for (const QLineF& line : lines) {
                    if (const std::optional<QLineF> part = nearRegion(line, region, period))
                        painter.strokeLine(part->p1(), part->p2(), op.color, op.width, op.dash);
                }
            }
            break;
        }
        case Kind::Fill:
        case Kind::Outline: {
            rects.clear();
            forEachNear(op.order.ordered, op.order.widest, op.rects, bounds, 1, [&](const QRectF& rect) {
                if (touches(rect, bounds)) rects.append(rect);
            });
            if (rects.isEmpty()) break;
            if (op.kind == Kind::Fill) painter.fillRects(rects, op.color);
            else painter.strokeRects(rects, op.color);
            break;
        }
        case Kind::Text:
            if (textBox(op.at).intersects(region)) painter.drawText(op.at, op.text, op.color, op.pixelSize);
            break;
        }
    }
}

void PaneDrawing::paint(ChartPainter& painter) const {
    for (const Op& op : std::span(ops_).first(used_)) {
        switch (op.kind) {
        case Kind::Lines:
            if (op.dash.isEmpty()) {
                painter.strokeLines(op.lines, op.color, op.width);
            } else {
                for (const QLineF& line : op.lines) painter.strokeLine(line.p1(), line.p2(), op.color, op.width, op.dash);
            }
            break;
        case Kind::Fill: painter.fillRects(op.rects, op.color); break;
        case Kind::Outline: painter.strokeRects(op.rects, op.color); break;
        case Kind::Text: painter.drawText(op.at, op.text, op.color, op.pixelSize); break;
        }
    }
}

}  // namespace nuvela
