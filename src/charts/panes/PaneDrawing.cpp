#include "charts/panes/PaneDrawing.h"

namespace nuvela {

void PaneDrawing::dashed(QPointF from, QPointF to) {
    lineWith(from, to, Qt::white, 0.2, {5.0, 5.0});
}

void PaneDrawing::lineWith(QPointF from, QPointF to, const QColor& color, qreal width,
                           const QVector<qreal>& dash) {
    if (!ops_.empty()) {
        Op& last = ops_.back();
        if (last.kind == Kind::Lines && last.color == color && last.width == width && last.dash == dash) {
            last.lines.append(QLineF(from, to));
            return;
        }
    }
    Op op;
    op.kind = Kind::Lines;
    op.color = color;
    op.width = width;
    op.dash = dash;
    op.lines.append(QLineF(from, to));
    ops_.push_back(std::move(op));
}

void PaneDrawing::rectOp(Kind kind, const QRectF& rect, const QColor& color) {
    if (!ops_.empty() && ops_.back().kind == kind && ops_.back().color == color) {
        ops_.back().rects.append(rect);
        return;
    }
    Op op;
    op.kind = kind;
    op.color = color;
    op.rects.append(rect);
    ops_.push_back(std::move(op));
}

void PaneDrawing::fill(const QRectF& rect, const QColor& color) { rectOp(Kind::Fill, rect, color); }

void PaneDrawing::outline(const QRectF& rect, const QColor& color) { rectOp(Kind::Outline, rect, color); }

void PaneDrawing::text(QPointF topLeft, const QString& text, const QColor& color, int pixelSize) {
    Op op;
    op.kind = Kind::Text;
    op.color = color;
    op.at = topLeft;
    op.text = text;
    op.pixelSize = pixelSize;
    ops_.push_back(std::move(op));
}

namespace {

// A texts' extent is not known here; a generous box keeps every glyph in.
QRectF textBox(QPointF topLeft) { return QRectF(topLeft, QSizeF(400, 30)); }

bool touches(const QLineF& line, const QRectF& region) {
    return QRectF(line.p1(), line.p2()).normalized().adjusted(-2, -2, 2, 2).intersects(region);
}

}  // namespace

void PaneDrawing::paint(ChartPainter& painter, const QRectF& region) const {
    for (const Op& op : ops_) {
        switch (op.kind) {
        case Kind::Lines: {
            QVector<QLineF> lines;
            for (const QLineF& line : op.lines)
                if (touches(line, region)) lines.append(line);
            if (lines.isEmpty()) break;
            if (op.dash.isEmpty()) {
                painter.strokeLines(lines, op.color, op.width);
            } else {
                for (const QLineF& line : lines) painter.strokeLine(line.p1(), line.p2(), op.color, op.width, op.dash);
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
    for (const Op& op : ops_) {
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
