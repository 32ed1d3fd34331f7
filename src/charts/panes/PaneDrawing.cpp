#include "charts/panes/PaneDrawing.h"

#include <algorithm>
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
    return op;
}

void PaneDrawing::lineWith(QPointF from, QPointF to, const QColor& color, qreal width,
                           const QVector<qreal>& dash) {
    Op* last = lastOf(Kind::Lines, color);
    if (last && last->width == width && last->dash == dash) {
        last->lines.append(QLineF(from, to));
        return;
    }
    Op& op = addOp(Kind::Lines, color);
    op.width = width;
    op.dash = dash;
    op.lines.append(QLineF(from, to));
}

void PaneDrawing::rectOp(Kind kind, const QRectF& rect, const QColor& color) {
    if (Op* last = lastOf(kind, color)) {
        last->rects.append(rect);
        return;
    }
    addOp(kind, color).rects.append(rect);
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

bool touches(const QLineF& line, const QRectF& region) {
    return QRectF(line.p1(), line.p2()).normalized().adjusted(-2, -2, 2, 2).intersects(region);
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

}  // namespace

void PaneDrawing::paint(ChartPainter& painter, const QRectF& region) const {
    for (const Op& op : std::span(ops_).first(used_)) {
        switch (op.kind) {
        case Kind::Lines: {
            QVector<QLineF> lines;
            for (const QLineF& line : op.lines)
                if (touches(line, region)) lines.append(line);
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
            QVector<QRectF> rects;
            for (const QRectF& rect : op.rects)
                if (rect.adjusted(-1, -1, 1, 1).intersects(region)) rects.append(rect);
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
