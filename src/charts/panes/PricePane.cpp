/*
 * Turns the visible window of bars into pixel strokes in drawing order: frame and grid first, then
 * bars, averages and the texts of the left margin. A full preparation sets bottom_ and then
 * range_; yOf computes the y of bars and averages from these two, so both must be set before such
 * a stroke is made. It also keeps in newest_ where the last bar's strokes and the last average
 * segments went. While the scale and the bar's shape stay the same, prepareNewest rewrites just
 * those in place; otherwise it refuses and leaves the drawing untouched.
 */
#include "charts/panes/PricePane.h"

#include "charts/record/IPhConst.h"
#include "charts/record/PaneHeights.h"
#include "indicators/compute/PaneGeometry.h"

#include <cmath>

namespace nuvela {

namespace {
const QColor kRising(255, 0, 0);
const QColor kFalling(0, 255, 255);
}  // namespace

// Integer division picks the case: a period of 5 gives 1, 10 gives 2 and 15 gives 3. A period
// below 5 or from 20 up falls to purple.
QColor PricePane::averageColor(int32_t overlay) {
    switch (DrawKlineCompute::kOverlays.at(static_cast<size_t>(overlay)).vc_value / 5) {
    case 1: return QColor(255, 128, 0);
    case 2: return QColor(255, 255, 0);
    case 3: return QColor(0, 255, 0);
    default: return QColor(128, 0, 128);
    }
}

// The length of the first average series tells how many bars are already computed. With 100
// computed, 101 columns extend the series from `from`, while 100 columns update the last values
// only. A start at 0 or an empty series forces a full calculation.
void PricePane::dataChanged(const BarColumns& columns, int32_t from) {
    const int32_t computed = averages_.averageSeries(0).dataCount();
    if (from == 0 || computed == 0) averages_.calcuAverages(columns);
    else if (columns.count() > computed) averages_.addData(columns, from);
    else averages_.updateLastData(columns);
}

void PricePane::prepareDrawing(PaneDrawing& drawing) {
    bottom_ = KLineHeights::of(viewSize().height()).priceBottom;
    // Set again below for a window whose newest bar is drawn.
    newest_.valid = false;
    prepareFrame(drawing);
    // With no window to draw, range_ keeps the scale of the last one drawn, and the labels below
    // still use it.
    if (dataNum() > 0 && visibleEnd() > visibleBegin() && cxPerLine() > 0) {
        range_ = averages_.priceRange(records(), visibleBegin(), visibleEnd());
        // Bars go before averages: the averages lie over them, and prepareBars sets newest_.valid,
        // which prepareAverages may then take back.
        prepareBars(drawing);
        prepareAverages(drawing);
    }
    prepareLabels(drawing);
}

// The frame of the whole chart: at full height the price area to H - 255, the volume area to
// H - 145 and the indicator area to H - 20; the rows under the price area follow the
// chart's height (KLineHeights), the volume area left out in a short chart.
void PricePane::prepareFrame(PaneDrawing& drawing) const {
    const qreal W = viewSize().width();
    const qreal H = viewSize().height();
    const KLineHeights rows = KLineHeights::of(H);
    const qreal bottom = H - kFrameBottomGap;
    const qreal band = rows.indicatorBand();
    const QColor white(255, 255, 255);
    drawing.line({60, kTop}, {W - 1, kTop}, white);
    drawing.line({60, kTop}, {60, bottom_}, white);
    drawing.line({W - 1, kTop}, {W - 1, bottom}, white);
    drawing.line({60, bottom}, {W - 1, bottom}, white);
    drawing.line({60, bottom_}, {W - 1, bottom_}, white);
    if (rows.volumeShown()) {
        drawing.line({60, bottom_ + 5}, {60, band}, white);
        drawing.line({60, band}, {W - 1, band}, white);
    }
    drawing.line({60, band + 4}, {60, bottom}, white);
    // The price area is cut into eleven parts with a grid line at every odd one. With bottom_ at
    // 350, d is 30 and the lines fall at y 320, 260, 200, 140 and 80.
    const qreal d = (bottom_ - kTop) / 11;
    for (int k = 0; k < 5; ++k) {
        const qreal y = std::trunc(bottom_ - (2 * k + 1) * d);
        drawing.dashed({60, y}, {W, y});
    }
}

// Inline in the loop over the visible bars; the newest bar's rewrite takes the same path.
inline PricePane::BarStrokes PricePane::strokesOf(std::span<const IndicatorBar> bars, int32_t i) const {
    const float cx = cxPerLine();
    // Slots wider than 1.9 px leave a pixel free on either side of the body. A slot of 8 px gets a
    // body of 6; one of 2 px would get 0, which the minimum below raises to 1.
    const qreal inset = cx > 1.9f ? 1 : 0;
    const IndicatorBar& bar = bars[static_cast<size_t>(i)];
    // The first bar is compared with itself, so a flat first bar counts as rising.
    const IndicatorBar& previous = bars[static_cast<size_t>(i > 0 ? i - 1 : i)];
    const qreal x = slotLeft(i);
    const qreal xc = truncPixel(x + cx / 2.0);
    const qreal xr = truncPixel(x + cx);
    const qreal bodyX = truncPixel(x + inset);
    const qreal bodyW = std::max<qreal>(1, truncPixel(cx - 2 * inset));
    const qreal yo = yOf(bar.openPrice), yc = yOf(bar.closePrice);
    const qreal yh = yOf(bar.highPrice), yl = yOf(bar.lowPrice);
    const bool up = bar.closePrice > bar.openPrice;
    const bool down = bar.closePrice < bar.openPrice;
    BarStrokes s;
    s.rising = up || (!down && bar.closePrice >= previous.closePrice);
    // A branch may add at most three lines, the size of s.lines.
    const auto line = [&s](qreal x1, qreal y1, qreal x2, qreal y2) { s.lines[s.lineCount++] = QLineF(x1, y1, x2, y2); };
    if (style_ == KLineBarStyle::OhlcBars && !up && !down) {
        s.hasFlatClose = true;
        s.flatClose = QLineF(xc, yc, x, yc);
        line(xc, yo, xr, yo);
        line(xc, yh, xc, yl);
    } else if (style_ == KLineBarStyle::OhlcBars) {
        line(xc, yh, xc, yl);
        line(x, yo, xc, yo);
        line(xc, yc, xr, yc);
    } else if (up) {
        // The wick is split in two, above the close and below the open, so that it does not cross
        // the hollow body.
        line(xc, yc, xc, yh);
        line(xc, yo, xc, yl);
        s.hasBody = true;
        // The extra pixel makes the body cover both end rows: open at y 120 and close at 100 give
        // a height of 21.
        s.body = QRectF(bodyX, yc, bodyW, std::max<qreal>(1, yo - yc + 1));
    } else if (down) {
        line(xc, yh, xc, yl);
        s.hasBody = true;
        s.body = QRectF(bodyX, yo, bodyW, std::max<qreal>(1, yc - yo + 1));
    } else {
        line(xc, yh, xc, yl);
        line(bodyX, yo, bodyX + bodyW, yo);
    }
    return s;
}

void PricePane::prepareBars(PaneDrawing& drawing) {
    // Returning here leaves newest_.valid false, so without bars prepareNewest always refuses.
    if (style_ != KLineBarStyle::Candles && style_ != KLineBarStyle::OhlcBars) return;
    // Collected by colour, so that a paint sets each pen once: wicks and ticks, then the
    // hollow rising bodies, then the filled falling ones.
    Strokes& rising = scratch_.rising;
    Strokes& falling = scratch_.falling;
    // The close tick of a flat OHLC bar (open equals close) is white, drawn under the
    // coloured strokes that meet it at the wick.
    std::vector<QLineF>& flatCloses = scratch_.flatCloses;
    flatCloses.clear();
    const auto shown = static_cast<size_t>(visibleEnd() - visibleBegin());
    for (Strokes* side : {&rising, &falling}) {
        side->lines.clear();
        side->bodies.clear();
        // Room for the case where all bars fall on one side, with three lines and one body each.
        side->lines.reserve(3 * shown);
        side->bodies.reserve(shown);
    }
    // Holds the newest bar after the loop; the caller has checked that the window is not empty.
    BarStrokes last;
    const auto bars = records();
    for (int32_t i = visibleBegin(); i < visibleEnd(); ++i) {
        last = strokesOf(bars, i);
        Strokes& side = last.rising ? rising : falling;
        if (last.hasFlatClose) flatCloses.push_back(last.flatClose);
        side.lines.insert(side.lines.end(), last.lines.begin(), last.lines.begin() + last.lineCount);
        if (last.hasBody) side.bodies.push_back(last.body);
    }
    const PaneDrawing::Place flat = drawing.lines(flatCloses, Qt::white);
    const PaneDrawing::Place risingLines = drawing.lines(rising.lines, kRising);
    const PaneDrawing::Place fallingLines = drawing.lines(falling.lines, kFalling);
    const PaneDrawing::Place risingBodies = drawing.outlines(rising.bodies, kRising);
    const PaneDrawing::Place fallingBodies = drawing.fills(falling.bodies, kFalling);
    // The newest bar's strokes are the last of their batches.
    const Strokes& side = last.rising ? rising : falling;
    newest_.kind = last;
    // The index of the bar's first line: with 40 lines on its side and 2 of them its own, 38.
    newest_.lines = (last.rising ? risingLines : fallingLines)
                        .at(static_cast<qsizetype>(side.lines.size()) - last.lineCount);
    // For a bar without a body this does not point at its own rectangle; prepareNewest uses it
    // only when hasBody is set.
    newest_.body = (last.rising ? risingBodies : fallingBodies).at(static_cast<qsizetype>(side.bodies.size()) - 1);
    newest_.flatClose = flat.at(static_cast<qsizetype>(flatCloses.size()) - 1);
    newest_.valid = true;
}

// Must give the same point as the loop in prepareAverages, or a rewritten last segment would no
// longer meet the one before it.
QPointF PricePane::averagePoint(int32_t overlay, int32_t index) const {
    const int64_t value = averages_.averageSeries(overlay).getIntAtIndex(index);
    return {truncPixel(slotLeft(index) + cxPerLine() / 2.0), yOf(value)};
}

void PricePane::prepareAverages(PaneDrawing& drawing) {
    const float cx = cxPerLine();
    std::vector<QLineF>& segments = scratch_.segments;
    segments.reserve(static_cast<size_t>(visibleEnd() - visibleBegin()));
    newest_.averages.clear();
    for (int32_t k = 0; k < averages_.avCount(); ++k) {
        const NSIntArray& series = averages_.averageSeries(k);
        segments.clear();
        QPointF previous;
        for (int32_t i = visibleBegin(); i < visibleEnd(); ++i) {
            const QPointF point(truncPixel(slotLeft(i) + cx / 2.0), yOf(series.getIntAtIndex(i)));
            if (i > visibleBegin()) segments.emplace_back(previous, point);
            previous = point;
        }
        const PaneDrawing::Place place = drawing.lines(segments, averageColor(k));
        newest_.averages.push_back(place.at(static_cast<qsizetype>(segments.size()) - 1));
        // A window of one bar has no segment to rewrite, so its place is nowhere and the next
        // change needs a full preparation.
        if (!place.valid()) newest_.valid = false;
    }
}

bool PricePane::prepareNewest(PaneDrawing& drawing) {
    // A changed range moves the y of every bar, not just the newest.
    if (!newest_.valid || !(averages_.priceRange(records(), visibleBegin(), visibleEnd()) == range_)) return false;
    const int32_t newest = visibleEnd() - 1;
    const BarStrokes strokes = strokesOf(records(), newest);
    // A bar that crosses its open, for instance, changes colour and so belongs to another batch,
    // where it has no place.
    if (!strokes.sameKind(newest_.kind)) return false;
    for (int32_t k = 0; k < strokes.lineCount; ++k) drawing.replaceLine(newest_.lines.at(k), strokes.lines[k]);
    if (strokes.hasBody) drawing.replaceRect(newest_.body, strokes.body);
    if (strokes.hasFlatClose) drawing.replaceLine(newest_.flatClose, strokes.flatClose);
    for (int32_t k = 0; k < static_cast<int32_t>(newest_.averages.size()); ++k)
        drawing.replaceLine(newest_.averages[k], QLineF(averagePoint(k, newest - 1), averagePoint(k, newest)));
    return true;
}

void PricePane::prepareLabels(PaneDrawing& drawing) const {
    if (range_.maxValue == kUnsetRange.maxValue) return;  // no window was ever drawn
    const std::vector<int64_t> labels = DrawKlineCompute::priceLabels(range_, dataNum() > 0);
    const qreal d = (bottom_ - kTop) / 11;
    for (size_t k = 0; k < labels.size(); ++k) {
        const QString text = QString::fromStdString(ToDot(labels[k], dot_));
        // Right-aligned against the pane's left edge at about 6 px a character.
        const qreal x = std::max<qreal>(0, 58 - 6.0 * text.size());
        // Each label starts 10 px above its grid line, so its 10 px text ends about there: with
        // bottom_ at 350 the first is at y 310, over the line at 320.
        drawing.text({x, std::trunc(bottom_ - 10 - (2 * k + 1) * d)}, text, Qt::white, 10);
    }
}

}  // namespace nuvela
