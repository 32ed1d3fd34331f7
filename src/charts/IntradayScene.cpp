// The intraday chart's prepared drawing.
#include "charts/IntradayScene.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/record/IPhConst.h"
#include "charts/record/LabelPlace.h"
#include "charts/record/PaneHeights.h"
#include "charts/record/PercentLabels.h"
#include "shell/kit/CocoaColor.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace nuvela {

namespace {

// Turns one day's minute records into ready-made lines, points and texts, then paints them without
// recomputing anything. prepare() fixes the box heights and the slot step, then runs four helpers
// whose order matters: prepareFrame() sets the row count and empties the grid lists, prepareAxis()
// adds its vertical lines to those lists, prepareLines() derives the centre price and both scale
// steps, and prepareScales() labels them. ceilDiv() rounds those steps up so that the extremes fit
// the boxes. stepFor() and slotNear() are static, so a pointer position can be mapped to a record
// without a prepared scene.
int64_t ceilDiv(int64_t a, int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

QString price(int64_t value, uint32_t dot) { return QString::fromStdString(ToDot(value, dot)); }

}  // namespace

// Size, heights, count_, step_ and title_ are stored before the helpers run because they read
// these members instead of taking them as arguments. For instance, prepareScales() needs the
// title's place to keep the top labels clear of it.
void IntradayScene::prepare(const IntradayMinutes& minutes, QSizeF size, const QString& title, uint32_t dot,
                            const ChartPainter& painter) {
    size_ = size;
    const DayChartHeights rows = DayChartHeights::of(size.height());
    priceBottom_ = rows.priceBottom;
    volumeTop_ = rows.volumeTop;
    volumeBottom_ = rows.volumeBottom;
    count_ = minutes.count();
    const int32_t slotTotal = minutes.slotCount();
    step_ = stepFor(size.width(), slotTotal);
    // A long name in a narrow chart is cut at its end, not at the chart's edge.
    constexpr qreal kTitleLeft = 5;
    constexpr int kTitleSize = 12;
    title_ = SceneText{QPointF(kTitleLeft, 1),
                       painter.elided(title, kTitleSize, size.width() - kTitleLeft - LabelPlace::kClearance),
                       CocoaColor::whiteColor(), kTitleSize};
    prepareFrame();
    prepareAxis(minutes, painter);
    prepareLines(minutes);
    prepareScales(minutes, dot, painter);
}

void IntradayScene::prepareFrame() {
    frameLines_ = {QLineF(left(), priceTop(), right(), priceTop()), QLineF(left(), priceTop(), left(), priceBottom()),
                   QLineF(left(), priceBottom(), right(), priceBottom()),
                   QLineF(right(), priceBottom(), right(), priceTop()),
                   QLineF(left(), volumeTop(), left(), volumeBottom()),
                   QLineF(right(), volumeTop(), right(), volumeBottom()),
                   QLineF(left(), volumeBottom(), right(), volumeBottom())};
    // A box 270 px high gives 270 / 20 = 13.5, cut to 13 and then to 12 rows of 22.5 px. The
    // minimum of 2 keeps the later divisions by gridRows_ and by gridRows_ / 2 away from zero in a
    // very short box.
    const qreal priceHeight = priceBottom() - priceTop();
    // An even number of rows, so that the base price sits on the middle line.
    gridRows_ = std::max(2, static_cast<int32_t>(priceHeight / kGridRow) & ~1);
    // Both lists are emptied here and not in prepareAxis(), which appends to them. An early return
    // there thus leaves the new horizontal lines and no old vertical ones.
    gridLines_.clear();
    dashLines_.clear();
    // Starts at 1 because the frame already draws the price box's top and bottom edges.
    for (int32_t k = 1; k < gridRows_; ++k) {
        const qreal y = priceTop() + k * priceHeight / gridRows_;
        gridLines_.append(QLineF(left(), y, right(), y));
    }
    const qreal volumeRow = (volumeBottom() - volumeTop()) / 5;
    // Starts at 0, unlike the price rows: the frame has no top edge for the volume box, so row 0
    // draws it as a thin grid line.
    for (int32_t k = 0; k < 5; ++k) gridLines_.append(QLineF(left(), volumeTop() + k * volumeRow, right(), volumeTop() + k * volumeRow));
}

// Labels every 30, 60 or 120 traded minutes (no more than a dozen), walking the windows so
// that a label never falls in a break; the day's close labels the right edge. Labels that
// would touch are left out, the close never.
void IntradayScene::prepareAxis(const IntradayMinutes& minutes, const ChartPainter& painter) {
    // Cleared before the early return, so a day without records keeps no labels from the day shown
    // before.
    axisTexts_.clear();
    axisSpans_.clear();
    if (count_ == 0 || minutes.slotCount() < 2) return;
    const int32_t total = minutes.tradedMinutes();
    int32_t every = 30;
    int32_t labels = total / every;
    // 555 traded minutes give 18 labels at 30 minutes, above 12, so one pass makes it 9 labels at
    // 60 minutes. Two passes are the limit, which caps the spacing at 120.
    for (int32_t halvings = 0; halvings < 2 && labels > 12; ++halvings) {
        labels /= 2;
        every *= 2;
    }
    const qreal y = volumeBottom();
    std::vector<SceneText> texts;
    std::vector<LabelPlace::Span> spans;
    // Centres the text on its slot, then shifts it as needed to stay within the chart's width.
    // Texts and spans grow together, so one index serves both lists.
    const auto place = [&](int32_t slot) {
        const QString text = QString::fromStdString(minutes.labelOfSlot(slot));
        const qreal width = painter.textWidth(text, kTextSize);
        const qreal x = LabelPlace::inside(xOf(slot) - width / 2, width, 0, size_.width());
        texts.push_back(SceneText{QPointF(x, y), text, CocoaColor::whiteColor(), kTextSize});
        spans.push_back({x, width});
    };
    for (int32_t i = 0; i * every < total; ++i) {
        // The result is dereferenced without a test; this rests on the loop condition, which keeps
        // i * every below the day's traded minutes.
        const int32_t slot = *minutes.slotAfterTradedMinutes(i * every);
        const qreal x = xOf(slot);
        const QLineF inPrice(x, priceTop(), x, priceBottom());
        const QLineF inVolume(x, volumeTop(), x, volumeBottom());
        // Every second line is solid, so at 30 minutes the solid ones are 60 traded minutes apart.
        // The lines are added before thinning and stay even where their label is dropped.
        if (i % 2 == 0) {
            gridLines_.append(inPrice);
            gridLines_.append(inVolume);
        } else {
            dashLines_.append(inPrice);
            dashLines_.append(inVolume);
        }
        place(slot);
    }
    // The close goes in last, so its index is spans.size() - 1, the one entry that thinning is
    // told to keep.
    place(minutes.slotCount() - 1);
    const std::size_t close[] = {spans.size() - 1};
    const std::vector<bool> stands = LabelPlace::thinned(spans, close);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!stands[i]) continue;
        axisTexts_.push_back(texts[i]);
        axisSpans_.push_back(spans[i]);
    }
}

// A price of 0 counts as no price and lands on the middle line. Otherwise the distance from
// center_ is scaled by the price span of half the box: with a step of 4 and 12 rows the span is
// 24, so a price 12 above the centre stands halfway up the upper half. Needs center_, priceStep_
// and gridRows_ set first.
qreal IntradayScene::priceY(int64_t price) const {
    const qreal middle = (priceTop() + priceBottom()) / 2;
    if (price == 0) return middle;
    const qreal half = (priceBottom() - priceTop()) / 2;
    const qreal span = static_cast<qreal>(priceStep_) * (gridRows_ / 2);
    return middle - static_cast<qreal>(price - center_) * half / span;
}

void IntradayScene::prepareLines(const IntradayMinutes& minutes) {
    const IntradayExtremes& e = minutes.extremes();
    // The base price (previous close) is the middle line; without one, the middle of the day.
    center_ = minutes.basePrice() != 0 ? minutes.basePrice() : (e.hasPrice ? e.minPrice + (e.maxPrice - e.minPrice) / 2 : 0);
    // The larger of the two distances from the centre sets the scale for both halves.
    const int64_t range = e.hasPrice ? std::max(std::llabs(e.maxPrice - center_), std::llabs(center_ - e.minPrice)) : 0;
    // With centre 5000, high 5050, low 4980 and 12 rows, the range is 50 and the step 50 / 6
    // rounded up, 9, so the top line stands for 5054. The minimum of 1 keeps priceY() from
    // dividing by zero on a flat day.
    priceStep_ = std::max<int64_t>(1, ceilDiv(range, gridRows_ / 2));
    // A largest minute volume of 1003 gives a step of 201 and a scale top of 1005.
    volumeStep_ = std::max<int64_t>(1, ceilDiv(e.maxMinuteVol, 5));

    const qreal volumeHeight = volumeBottom() - volumeTop();
    const qreal volumeScale = volumeHeight / static_cast<qreal>(5 * volumeStep_);
    // Open interest has its own scale, from the day's lowest at the box's bottom to its highest at
    // the top. When it never changes, the divisor becomes 1 and the line lies on the bottom.
    const int64_t holdRange = std::max<int64_t>(1, e.maxHoldVol - e.minHoldVol);

    pricePoints_.clear();
    averagePoints_.clear();
    holdPoints_.clear();
    volumeBars_.clear();
    pricePoints_.reserve(count_);
    averagePoints_.reserve(count_);
    holdPoints_.reserve(count_);
    volumeBars_.reserve(count_);
    const std::span<const _tAcceptMinHQ> records = minutes.minutes();
    for (int32_t i = 0; i < count_; ++i) {
        const _tAcceptMinHQ& r = records[static_cast<std::size_t>(i)];
        const qreal x = xOf(i);
        pricePoints_.append(QPointF(x, priceY(r.newPrice)));
        // The record holds the average as a difference from the latest price: 5000 with -3 gives
        // 4997. Without a latest price, 0 is passed on so that the point falls on the middle line
        // like the price's.
        averagePoints_.append(QPointF(x, priceY(r.newPrice == 0 ? 0 : r.newPrice + r.avPriceDif)));
        holdPoints_.append(
            QPointF(x, volumeBottom() - static_cast<qreal>(r.holdVol - e.minHoldVol) * volumeHeight / holdRange));
        const int64_t volume = minutes.minuteVolume(i);
        // Minutes without volume add no bar, so an index into volumeBars_ is not a slot number,
        // unlike in the three point lists.
        if (volume > 0) volumeBars_.append(QLineF(x, volumeBottom() - volume * volumeScale, x, volumeBottom()));
    }
}

void IntradayScene::prepareScales(const IntradayMinutes& minutes, uint32_t dot, const ChartPainter& painter) {
    scaleTexts_.clear();
    if (count_ == 0) return;
    const QColor white = CocoaColor::whiteColor();
    // Prices end 2 px and volumes 5 px left of the boxes.
    const auto leftOf = [&](qreal column, qreal y, const QString& text, const QColor& color) {
        // A text wider than its column starts at x 1 and runs on to the right instead of being cut
        // at the chart's left edge.
        const qreal x = std::max<qreal>(1, column - painter.textWidth(text, kTextSize));
        scaleTexts_.push_back({QPointF(x, y), text, color, kTextSize});
    };
    constexpr qreal kPriceColumn = kSide - 2;
    const qreal rowHeight = (priceBottom() - priceTop()) / gridRows_;
    const qreal middle = (priceTop() + priceBottom()) / 2;
    const qreal textY = middle - 8;  // text tops sit 8 px above the lines they label
    // With the title at y 1 and size 12 this is 17. The top row's labels would otherwise start at
    // 20 - 8 = 12.
    const qreal titleBottom = title_.topLeft.y() + title_.size + 4;
    const int64_t base = minutes.basePrice();
    // Without a base price there is nothing to measure percentages from, so only the volume scale
    // is labelled.
    if (base != 0) {
        // Rows step the same distance above and below the close; a quiet day's step may be a
        // few thousandths of a percent, so the labels take the decimals that keep
        // neighbouring rows apart (row 0, the close, always keeps its label).
        std::vector<double> percents;
        // One list serves the rows above and below, so the percentages carry no minus sign and
        // colour tells the sides apart. A step of 9 on a base of 5000 gives 0.18 for row 1 and
        // 1.08 for row 6.
        for (int32_t k = 0; k <= gridRows_ / 2; ++k)
            percents.push_back(100.0 * static_cast<double>(k * priceStep_) / static_cast<double>(base));
        const std::vector<std::string> percentTexts = PercentLabels::of(percents, 0);
        const auto percentAt = [&](qreal y, int32_t k, const QColor& color) {
            if (percentTexts[k].empty()) return;
            scaleTexts_.push_back({QPointF(right() + 2, y), QString::fromStdString(percentTexts[k]), color, kTextSize});
        };
        leftOf(kPriceColumn, textY, price(base, dot), white);
        percentAt(textY, 0, white);
        for (int32_t k = 1; k <= gridRows_ / 2; ++k) {
            const int64_t offset = k * priceStep_;
            // The top line's labels would stand under the title: they start below it.
            const qreal up = std::max(textY - k * rowHeight, titleBottom);
            const qreal down = textY + k * rowHeight;
            leftOf(kPriceColumn, up, price(base + offset, dot), CocoaColor::redColor());
            percentAt(up, k, CocoaColor::redColor());
            leftOf(kPriceColumn, down, price(base - offset, dot), CocoaColor::greenColor());
            percentAt(down, k, CocoaColor::greenColor());
        }
    }
    constexpr qreal kVolumeColumn = kSide - 5;
    const qreal volumeRow = (volumeBottom() - volumeTop()) / 5;
    std::vector<LabelPlace::Row> rows;
    // Labels stand 10 px above their line, except the top one, which starts at the box's top edge
    // to stay inside it.
    for (int32_t k = 0; k <= 5; ++k)
        rows.push_back({k < 5 ? volumeBottom() - 10 - k * volumeRow : volumeTop(), ChartFont::ascent(kTextSize)});
    // A short volume box has rows closer than its labels' digits are high: its column is
    // thinned, the scale's top kept.
    const std::size_t top[] = {5};
    const std::vector<bool> stands = LabelPlace::thinnedColumn(rows, top);
    for (int32_t k = 0; k <= 5; ++k) {
        if (!stands[static_cast<std::size_t>(k)]) continue;
        leftOf(kVolumeColumn, rows[static_cast<std::size_t>(k)].top, QString::number(static_cast<qlonglong>(k * volumeStep_)),
               CocoaColor::yellowColor());
    }
}

// N slots have N - 1 gaps: a width of 675 with 556 slots gives 555 / 555 = 1 px. The result is 0
// for a single slot or a chart no wider than its two margins, so callers must test it before
// dividing.
qreal IntradayScene::stepFor(qreal width, int32_t slotTotal) {
    return slotTotal > 1 ? std::max<qreal>(0, width - 2 * kSide) / (slotTotal - 1) : 0;
}

std::optional<int32_t> IntradayScene::slotNear(qreal x, qreal width, int32_t slotTotal, int32_t count) {
    if (count <= 0) return std::nullopt;
    const qreal step = stepFor(width, slotTotal);
    if (step <= 0) return count - 1;
    // Clamped before the cast, since a far-off x could exceed what int32_t holds. At a step of 1,
    // x 100.6 gives 40.6 and rounds to slot 41; an x right of the newest record gives count - 1.
    const qreal position = std::clamp((x - kSide) / step, 0.0, static_cast<qreal>(count));
    return std::clamp(static_cast<int32_t>(position + 0.5), 0, count - 1);
}

// Later items cover earlier ones, so the background comes first and the texts last, readable over
// the lines.
void IntradayScene::paint(ChartPainter& painter) const {
    const qreal w = size_.width();
    const qreal h = size_.height();
    painter.fillRect(QRectF(0, 0, w, h), CocoaColor::blackColor());
    // The gradient's rectangle ends at 20 + (h - 36) = h - 16, where its end point lies too; the
    // black fill stays visible around it.
    DrawGradientColor(painter, QRectF(kSide, kPriceTop, w - 2 * kSide, h - 36), QPointF((w - 180) / 2, kPriceTop),
                      QPointF((w - 180) / 2, h - 16), 0, CocoaColor::deviceRGB(0.15, 0.18, 0.21, 1.0),
                      CocoaColor::blackColor());
    const QColor white = CocoaColor::whiteColor();
    const QColor yellow = CocoaColor::yellowColor();
    painter.strokeLines(frameLines_, white, 1.0);
    painter.strokeLines(gridLines_, white, 0.2);
    for (const QLineF& line : dashLines_) drawVLine(painter, line.p1(), line.p2());
    painter.strokePolyline(pricePoints_, white, 1.0);
    painter.strokePolyline(averagePoints_, yellow, 1.0);
    painter.strokeLines(volumeBars_, yellow, 1.0);
    painter.strokePolyline(holdPoints_, white, 1.0);
    drawCString(painter, title_.topLeft, title_.text, title_.color, title_.size);
    for (const SceneText& text : axisTexts_) drawCString(painter, text.topLeft, text.text, text.color, text.size);
    for (const SceneText& text : scaleTexts_) drawCString(painter, text.topLeft, text.text, text.color, text.size);
}

}  // namespace nuvela
