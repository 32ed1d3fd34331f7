#pragma once
// What a painted page draws, as a list of plain items in drawing order (fills, lines,
// texts with their top-left corner), prepared from the page's data and size and then
// drawn by one walk. Tests read the list to see what the page would show.
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

class QPainter;

namespace nuvela {

struct PanelDrawing {
    struct Fill {
        QRectF rect;
        QColor color;
    };
    struct Outline {
        QRectF rect;
        QColor color;
    };
    struct Line {
        QLineF line;
        QColor color;
        qreal width = 1.0;
    };
    struct Text {
        QPointF topLeft;
        QString text;
        QFont font;
        QColor color;
    };
    using Item = std::variant<Fill, Outline, Line, Text>;

    std::vector<Item> items;

    void fill(const QRectF& rect, const QColor& color) { items.emplace_back(Fill{rect, color}); }
    void outline(const QRectF& rect, const QColor& color) { items.emplace_back(Outline{rect, color}); }
    void line(const QPointF& from, const QPointF& to, const QColor& color, qreal width) {
        items.emplace_back(Line{QLineF(from, to), color, width});
    }
    void text(const QPointF& topLeft, const QString& text, const QFont& font, const QColor& color) {
        items.emplace_back(Text{topLeft, text, font, color});
    }

    std::vector<Text> texts() const;
    std::vector<Line> lines() const;
    // The first text that reads exactly `text`; null when none.
    const Text* findText(const QString& text) const;

    void paint(QPainter& painter) const;
};

}  // namespace nuvela
