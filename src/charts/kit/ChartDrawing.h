#pragma once
// The colour rule of quote fields and the fixed pens and texts every chart draws with:
// solid 1 px lines, thin 0.2 px grid lines, white dashed grid lines, outlines, texts in
// the system font and two-colour gradients. GUI thread, inside a paint pass.
#include "charts/kit/ChartPainter.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace nuvela {

// The colour of a value of quote field `field` (the quote field ids): prices red above
// the reference, white at it, cyan below; volumes, current volume and open interest gray;
// turnover, the update time, book volumes and counts yellow; fields 37 to 39 by the sign
// of the value; every other field gray.
QColor getPriceColor(uint16_t field, int64_t value, int64_t reference);

// Gradient options: paint the start colour before the start, the end colour after the end.
inline constexpr uint32_t kGradientDrawsBeforeStart = 1;
inline constexpr uint32_t kGradientDrawsAfterEnd = 2;

void drawLine(ChartPainter& painter, QPointF from, QPointF to, const QColor& color);     // 1 px, solid
void drawLinedot(ChartPainter& painter, QPointF from, QPointF to, const QColor& color);  // 0.2 px, solid
void drawVLine(ChartPainter& painter, QPointF from, QPointF to);                        // 0.2 px white, 5/5 dashes
void drawRect(ChartPainter& painter, const QRectF& rect, const QColor& color);          // 1 px outline
// Text with its top-left corner at the point, in the system font of `size` pixels.
void drawTime(ChartPainter& painter, QPointF point, const QString& text, const QColor& color, int32_t size);
void drawCString(ChartPainter& painter, QPointF point, const QString& text, const QColor& color, int32_t size);
// A linear gradient from `start` (startColor) to `end` (endColor) inside `clip`.
void DrawGradientColor(ChartPainter& painter, const QRectF& clip, QPointF start, QPointF end, uint32_t options,
                       const QColor& startColor, const QColor& endColor);

}  // namespace nuvela
