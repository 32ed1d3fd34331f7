#pragma once
// The few drawing operations the charts and their boxes are made of, behind an interface
// so that a test or a benchmark can record or count what a paint pass draws. The charts
// paint in flipped view coordinates (origin top left, y growing downwards).
// QtChartPainter draws them with a QPainter inside paintEvent (GUI thread only).
#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace nuvela {

class ChartPainter {
public:
    virtual ~ChartPainter() = default;

    // A straight line of the given width; `dash` holds on/off lengths (empty: solid).
    virtual void strokeLine(QPointF from, QPointF to, const QColor& color, qreal width,
                            const QVector<qreal>& dash) = 0;
    // Consecutive points joined by solid lines of the given width (a price line), and
    // separate solid segments in one colour (volume bars). A painter that draws them at once
    // overrides these; by default they are drawn line by line.
    virtual void strokePolyline(const QVector<QPointF>& points, const QColor& color, qreal width);
    virtual void strokeLines(const QVector<QLineF>& lines, const QColor& color, qreal width);
    // The outline of a rectangle, 1 px wide.
    virtual void strokeRect(const QRectF& rect, const QColor& color) = 0;
    virtual void fillRect(const QRectF& rect, const QColor& color) = 0;
    // Several outlines or fills of one colour; by default one by one.
    virtual void strokeRects(const QVector<QRectF>& rects, const QColor& color);
    virtual void fillRects(const QVector<QRectF>& rects, const QColor& color);
    // Text in the system font of `pixelSize`, its top-left corner at `topLeft`.
    virtual void drawText(QPointF topLeft, const QString& text, const QColor& color, int pixelSize) = 0;
    // The width the text takes in the system font of `pixelSize`.
    virtual qreal textWidth(const QString& text, int pixelSize) const = 0;
    // The text as it is when it takes at most `width`, else cut at its end, an ellipsis
    // marking the cut, so that it does.
    QString elided(const QString& text, int pixelSize, qreal width) const;
    // A linear two-colour gradient from `start` to `end`, painted inside `clip` only;
    // `extendBefore` / `extendAfter` paint the end colours beyond the two ends too.
    virtual void fillGradient(const QRectF& clip, QPointF start, QPointF end, const QColor& startColor,
                              const QColor& endColor, bool extendBefore, bool extendAfter) = 0;
};

// Texts in the system font the charts draw with, measured before a paint: a pane lays its
// texts out when its data or size change. GUI thread.
class ChartFont {
public:
    // The width the text takes in the system font of `pixelSize`.
    static qreal textWidth(const QString& text, int pixelSize);
    // The height of a line of text in the system font of `pixelSize`, and of the part of it
    // from its top to the baseline, where digits and capitals end.
    static qreal lineHeight(int pixelSize);
    static qreal ascent(int pixelSize);
    // The text cut at its end, an ellipsis marking the cut, so that it takes at most `width`.
    static QString elided(const QString& text, int pixelSize, qreal width);
};

// The chart operations on a QPainter. Shapes are not antialiased, so lines sit on whole
// pixels; a line thinner than 1 px covers its pixels in part and shows faint (a 0.2 px
// grid line at a fifth of its colour's strength).
class QtChartPainter final : public ChartPainter {
public:
    explicit QtChartPainter(QPainter& painter);

    void strokeLine(QPointF from, QPointF to, const QColor& color, qreal width, const QVector<qreal>& dash) override;
    void strokePolyline(const QVector<QPointF>& points, const QColor& color, qreal width) override;
    void strokeLines(const QVector<QLineF>& lines, const QColor& color, qreal width) override;
    void strokeRect(const QRectF& rect, const QColor& color) override;
    void strokeRects(const QVector<QRectF>& rects, const QColor& color) override;
    void fillRect(const QRectF& rect, const QColor& color) override;
    void fillRects(const QVector<QRectF>& rects, const QColor& color) override;
    void drawText(QPointF topLeft, const QString& text, const QColor& color, int pixelSize) override;
    qreal textWidth(const QString& text, int pixelSize) const override;
    void fillGradient(const QRectF& clip, QPointF start, QPointF end, const QColor& startColor, const QColor& endColor,
                      bool extendBefore, bool extendAfter) override;

private:
    void fillPixels(const QVector<QRect>& pixels, const QColor& color);

    QPainter& painter_;
};

}  // namespace nuvela
