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

void PaneDrawing::fill(const QRectF& rect, const QColor& color) {
    Op op;
    op.kind = Kind::Fill;
    op.color = color;
    op.rect = rect;
    ops_.push_back(std::move(op));
}

void PaneDrawing::outline(const QRectF& rect, const QColor& color) {
    Op op;
    op.kind = Kind::Outline;
    op.color = color;
    op.rect = rect;
    ops_.push_back(std::move(op));
}

void PaneDrawing::text(QPointF topLeft, const QString& text, const QColor& color, int pixelSize) {
    Op op;
    op.kind = Kind::Text;
    op.color = color;
    op.at = topLeft;
    op.text = text;
    op.pixelSize = pixelSize;
    ops_.push_back(std::move(op));
}

void PaneDrawing::paint(ChartPainter& painter) const {
    for (const Op& op : ops_) {
        switch (op.kind) {
        case Kind::Lines: painter.strokeLines(op.lines, op.color, op.width, op.dash); break;
        case Kind::Fill: painter.fillRect(op.rect, op.color); break;
        case Kind::Outline: painter.strokeRect(op.rect, op.color); break;
        case Kind::Text: painter.drawText(op.at, op.text, op.color, op.pixelSize); break;
        }
    }
}

}  // namespace nuvela
