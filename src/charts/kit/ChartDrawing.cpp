// Quote-field colours and the chart's fixed pens.
#include "charts/kit/ChartDrawing.h"

#include "quote/messages/QuoteFieldId.h"
#include "shell/kit/CocoaColor.h"

namespace nuvela {

namespace {

// Gray doubles as the fallback for field ids that ruleOf does not list.
enum class Rule { Compare, Sign, Gray, Yellow };

Rule ruleOf(uint16_t field) {
    // Tested before the switch, so the twenty ids from kLevel1 to kLevel1 + 19 are settled here by
    // their part within a level; kLevel1 + 20 already falls through to the switch.
    if (field >= QuoteFieldId::kLevel1 && field < QuoteFieldId::kLevel1 + 20) {
        // Book levels 1 to 5: prices against the reference, volumes yellow.
        const int32_t part = QuoteFieldId::levelPartOf(field);
        return part == QuoteFieldId::kBuyPrice || part == QuoteFieldId::kSellPrice ? Rule::Compare : Rule::Yellow;
    }
    switch (field) {
        case QuoteFieldId::kUpdateTime:
        case QuoteFieldId::kTurnover:
        case QuoteFieldId::kBuyNum:
        case QuoteFieldId::kSellNum:
        case QuoteFieldId::kLastCloseHold:
            return Rule::Yellow;
        case QuoteFieldId::kClose:
        case QuoteFieldId::kOpen:
        case QuoteFieldId::kForeClose:
        case QuoteFieldId::kHigh:
        case QuoteFieldId::kLow:
        case QuoteFieldId::kLast:
        case QuoteFieldId::kSettlement:
        case 34:
        case 35:
            return Rule::Compare;
        // These ignore the caller's reference and are compared with zero: -3 comes out cyan, 0
        // white, 3 red.
        case 37:
        case 38:
        case 39:
            return Rule::Sign;
        default:  // volume, open interest, current volume and open interest, 41-45, others
            return Rule::Gray;
    }
}

// Falling values are cyan here, while the tick chart's own priceColor makes them green, so the two
// are not interchangeable.
QColor byComparison(int64_t value, int64_t reference) {
    if (value > reference) return CocoaColor::redColor();
    if (value < reference) return CocoaColor::cyanColor();
    return CocoaColor::whiteColor();
}

}  // namespace

// The reference matters only for fields under Rule::Compare; for the others its value has no
// effect.
QColor getPriceColor(uint16_t field, int64_t value, int64_t reference) {
    switch (ruleOf(field)) {
        case Rule::Compare: return byComparison(value, reference);
        case Rule::Sign: return byComparison(value, 0);
        case Rule::Yellow: return CocoaColor::yellowColor();
        // Leaves the switch for the gray return below, which also gives the function a result on
        // every path.
        case Rule::Gray: break;
    }
    return CocoaColor::grayColor();
}

void drawLine(ChartPainter& painter, QPointF from, QPointF to, const QColor& color) {
    // An empty dash list means a solid line.
    painter.strokeLine(from, to, color, 1.0, {});
}

void drawLinedot(ChartPainter& painter, QPointF from, QPointF to, const QColor& color) {
    painter.strokeLine(from, to, color, 0.2, {});
}

void drawVLine(ChartPainter& painter, QPointF from, QPointF to) {
    // Dash lengths are in pixels, not pen widths: chartPen divides them by the larger of the width
    // and 1, so at 0.2 they stay 5 on, 5 off.
    painter.strokeLine(from, to, CocoaColor::whiteColor(), 0.2, {5.0, 5.0});
}

void drawRect(ChartPainter& painter, const QRectF& rect, const QColor& color) { painter.strokeRect(rect, color); }

void drawTime(ChartPainter& painter, QPointF point, const QString& text, const QColor& color, int32_t size) {
    painter.drawText(point, text, color, size);
}

void drawCString(ChartPainter& painter, QPointF point, const QString& text, const QColor& color, int32_t size) {
    painter.drawText(point, text, color, size);
}

void DrawGradientColor(ChartPainter& painter, const QRectF& clip, QPointF start, QPointF end, uint32_t options,
                       const QColor& startColor, const QColor& endColor) {
    // Each option bit opens one side. With options 0, as TickScene::paint passes, the Qt painter
    // fills only the band between start and end, and pixels of the clip outside it keep what was
    // drawn before.
    painter.fillGradient(clip, start, end, startColor, endColor, (options & kGradientDrawsBeforeStart) != 0,
                         (options & kGradientDrawsAfterEnd) != 0);
}

}  // namespace nuvela
