/*
 * Reads back and paints a prepared list of drawing items. The list order is the stacking order:
 * paint walks it once, so a later item covers an earlier one.
 */
#include "panels/PanelDrawing.h"

#include <QPainter>

namespace nuvela {

std::vector<PanelDrawing::Text> PanelDrawing::texts() const {
    std::vector<Text> found;
    for (const Item& item : items)
        if (const auto* text = std::get_if<Text>(&item)) found.push_back(*text);
    return found;
}

std::vector<PanelDrawing::Line> PanelDrawing::lines() const {
    std::vector<Line> found;
    for (const Item& item : items)
        if (const auto* line = std::get_if<Line>(&item)) found.push_back(*line);
    return found;
}

// The pointer leads into `items` itself, so it is good only until the list changes; texts() and
// lines() return copies instead.
const PanelDrawing::Text* PanelDrawing::findText(const QString& text) const {
    for (const Item& item : items)
        if (const auto* found = std::get_if<Text>(&item); found && found->text == text) return found;
    return nullptr;
}

// Each branch sets the pen, brush or font it needs, since the painter still carries those of the
// item before.
void PanelDrawing::paint(QPainter& painter) const {
    for (const Item& item : items) {
        if (const auto* fill = std::get_if<Fill>(&item)) {
            painter.fillRect(fill->rect, fill->color);
        } else if (const auto* outline = std::get_if<Outline>(&item)) {
            painter.setPen(QPen(outline->color, 1.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(outline->rect);
        } else if (const auto* line = std::get_if<Line>(&item)) {
            painter.setPen(QPen(line->color, line->width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(line->line);
        } else if (const auto* text = std::get_if<Text>(&item)) {
            painter.setFont(text->font);
            painter.setPen(text->color);
            const QFontMetricsF metrics(text->font);
            // drawText takes the baseline, not the top: a top of 10 with an ascent of 12 draws at
            // 22.
            painter.drawText(QPointF(text->topLeft.x(), text->topLeft.y() + metrics.ascent()), text->text);
        }
    }
}

}  // namespace nuvela
