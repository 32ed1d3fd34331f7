/*
 * Draws one lower pane of the K-line chart: grid, value labels, title, and the indicator's lines,
 * volume columns, histogram or candles. Bar changes reach dataChanged, which brings the pane's own
 * compute object up to date from the shared columns. prepareDrawing then fixes the geometry and
 * the value range before it queues grid, series and labels, since the later steps read what the
 * earlier ones set. While queuing, the series steps remember where the newest bar's shapes went,
 * so that prepareNewest can replace just those for a live bar. It answers false when scale, colour
 * side or line start has changed, and the pane then needs prepareDrawing again. Subclasses replace
 * the grid, series, rewrite and read-out steps, while the menu table decides which class, compute
 * and style a tag gets.
 */
#include "charts/panes/IndicatorPane.h"

#include "charts/kit/ChartPainter.h"
#include "charts/record/IPhConst.h"
#include "charts/record/LabelPlace.h"
#include "charts/record/PaneHeights.h"
#include "indicators/compute/IndexAVCompute.h"
#include "indicators/compute/IndexBBIBOLLCompute.h"
#include "indicators/compute/IndexBBICompute.h"
#include "indicators/compute/IndexBIASCompute.h"
#include "indicators/compute/IndexBOLLCompute.h"
#include "indicators/compute/IndexCDPCompute.h"
#include "indicators/compute/IndexCloseCompute.h"
#include "indicators/compute/IndexDMACompute.h"
#include "indicators/compute/IndexDMICompute.h"
#include "indicators/compute/IndexENVCompute.h"
#include "indicators/compute/IndexKDJCompute.h"
#include "indicators/compute/IndexKLNACompute.h"
#include "indicators/compute/IndexMACDCompute.h"
#include "indicators/compute/IndexMDICompute.h"
#include "indicators/compute/IndexMIKECompute.h"
#include "indicators/compute/IndexMKLCompute.h"
#include "indicators/compute/IndexOpenCompute.h"
#include "indicators/compute/IndexPBXCompute.h"
#include "indicators/compute/IndexVolCompute.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

namespace nuvela {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kOrange(255, 128, 0);
// Purple and blue lifted (lighter, same hue as the named ones) so that thin lines and
// read-outs stay readable on black.
const QColor kPurple(200, 100, 200);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(80, 160, 255);
const QColor kCyan(0, 255, 255);
const QColor kBlack(0, 0, 0);
constexpr int kLabelPixels = 10;
constexpr int kTitlePixels = 12;
constexpr qreal kTitleLeft = 4;
// The read-out row: its first item's place, its height above the pane, and the room kept
// clear of the frame lines at its ends.
constexpr qreal kReadOutStart = 100;
constexpr qreal kReadOutAbove = 20;
constexpr qreal kReadOutInset = 3;

using Title = IndicatorStyle::Title;
using Source = IndicatorStyle::Source;

// The volume columns: hollow red for a bar that closed at or above its open, cyan below.
class VolumePane final : public IndicatorPane {
public:
    using IndicatorPane::IndicatorPane;

    // Outside the bars the label stands alone, so the index is checked before records() is
    // touched.
    std::vector<ReadOutItem> readOut(int32_t bar) const override {
        if (bar < 0 || bar >= dataNum()) return {{"vol= ", kRed}};
        const IndicatorBar& record = records()[static_cast<size_t>(bar)];
        return {{QStringLiteral("vol=%1").arg(record.acceptVol),
                 record.closePrice < record.openPrice ? kGreen : kRed}};
    }

protected:
    // Unlike the base grid, this one ignores the compute's divisions and stops one short of the
    // bottom: with a plot height of 60 its lines lie 10, 20, 30, 40 and 50 pixels below the top.
    void prepareGrid(PaneDrawing& drawing) const override {
        const qreal W = viewSize().width();
        drawing.dashed({60, top()}, {64, top()});
        for (int k = 1; k <= 5; ++k) {
            const qreal y = std::trunc(top() + k * plotHeight() / 6);
            drawing.dashed({60, y}, {W, y});
        }
    }
    // Splits the visible columns into hollow and filled batches and notes where the newest one
    // landed. newest_ is reset before the early returns, so that after a preparation without
    // columns rewriteNewest finds it invalid and doesn't use places from an older drawing.
    void prepareSeries(PaneDrawing& drawing) override {
        newest_ = {};
        const int64_t maximum = range().maxValue;
        if (maximum <= 0) return;
        const qreal width = cxPerLine() - 2 * inset();
        if (width <= 0) return;
        // Hollow columns (black inside a red outline) and filled ones, each kind in one batch.
        std::vector<QRectF> hollow, filled;
        // After the loop this holds the newest visible bar's column, as the bars are walked oldest
        // first.
        Column last;
        for (int32_t i = visibleBegin(); i < visibleEnd(); ++i) {
            last = columnOf(i);
            if (last.kind == Column::Kind::Hollow) hollow.push_back(last.rect);
            else if (last.kind == Column::Kind::Filled) filled.push_back(last.rect);
        }
        // A column at most two pixels wide is all outline: nothing of its black inside shows.
        std::vector<QRectF> insides;
        insides.reserve(hollow.size());
        for (const QRectF& column : hollow) {
            if (showsInside(column)) insides.push_back(column);
        }
        // The insides and the outlines share the same rectangles, so the black goes in first;
        // queued after the outlines it would cover the red. It also hides the grid lines behind a
        // hollow column.
        const PaneDrawing::Place insidePlace = drawing.fills(insides, kBlack);
        const PaneDrawing::Place hollowPlace = drawing.outlines(hollow, kRed);
        const PaneDrawing::Place filledPlace = drawing.fills(filled, kCyan);
        // The newest column is the last of its batches.
        newest_.kind = last.kind;
        newest_.inside = last.kind == Column::Kind::Hollow && showsInside(last.rect);
        // When the newest bar has no column, this place belongs to some older filled column or to
        // none. That does no harm because rewriteNewest returns for that kind before it uses the
        // place.
        newest_.column = last.kind == Column::Kind::Hollow ? hollowPlace.at(static_cast<qsizetype>(hollow.size()) - 1)
                                                           : filledPlace.at(static_cast<qsizetype>(filled.size()) - 1);
        newest_.insidePlace = insidePlace.at(static_cast<qsizetype>(insides.size()) - 1);
        newest_.valid = true;
    }

    // Moves the newest column's rectangle within the batch it already has. A bar that falls from
    // above its open to below it changes from hollow to filled and so belongs to another batch;
    // the same holds for a column that grows past two pixels and starts to show its inside. Both
    // cases answer false and leave the drawing untouched.
    bool rewriteNewest(PaneDrawing& drawing) override {
        if (!newest_.valid) return false;
        const Column column = columnOf(visibleEnd() - 1);
        const bool inside = column.kind == Column::Kind::Hollow && showsInside(column.rect);
        if (column.kind != newest_.kind || inside != newest_.inside) return false;
        // Kind None was already None in the last preparation, so there is nothing to replace and
        // the drawing is up to date.
        if (column.kind == Column::Kind::None) return true;
        drawing.replaceRect(newest_.column, column.rect);
        if (inside) drawing.replaceRect(newest_.insidePlace, column.rect);
        return true;
    }

private:
    // A column's shape, worked out by columnOf for both the whole preparation and the rewrite, so
    // the two can't place the same bar differently.
    struct Column {
        enum class Kind { None, Hollow, Filled };
        Kind kind = Kind::None;
        QRectF rect;
    };
    // What the last preparation drew for the newest bar. kind and inside tell whether a rewrite
    // can stay in the same batches, and the places tell which rectangles to replace; valid stays
    // false until prepareSeries has run to its end.
    struct NewestColumn {
        bool valid = false;
        Column::Kind kind = Column::Kind::None;
        bool inside = false;
        PaneDrawing::Place column, insidePlace;
    };

    // A one-pixel gap on both sides of a column, given up when the slots are too narrow for it: a
    // slot of 8 pixels holds a column of 6, a slot of 2 a column of 2.
    qreal inset() const { return cxPerLine() > 2.0f ? 1 : 0; }
    static bool showsInside(const QRectF& column) { return column.width() > 2 && column.height() > 2; }
    // Bar i's column: hollow for a bar that closed at or above its open; none when it has
    // no height.
    Column columnOf(int32_t i) const {
        const IndicatorBar& bar = records()[static_cast<size_t>(i)];
        // Rounded to whole pixels, so a small volume can vanish: a height of 0.4 becomes 0 and
        // gives no column, while 0.6 becomes 1.
        const qreal h = std::round(IndexVolCompute::columnHeight(bar.acceptVol, range().maxValue,
                                                                 static_cast<float>(plotHeight())));
        if (h <= 0) return {};
        const qreal width = cxPerLine() - 2 * inset();
        // The width never falls below one pixel: a slot of 2.5 leaves 0.5 after the gaps, which
        // truncates to 0 and is raised to 1.
        return {bar.closePrice >= bar.openPrice ? Column::Kind::Hollow : Column::Kind::Filled,
                QRectF(slotLeft(i) + inset(), bottom() - h, std::max<qreal>(1, std::trunc(width)), h)};
    }

    NewestColumn newest_;
};

// DIFF and DEA over a histogram of MACD from the zero line in the middle of the pane.
class MacdPane final : public IndicatorPane {
public:
    using IndicatorPane::IndicatorPane;

    // Takes the base items and recolours the histogram's by its sign; zero, a negative value and
    // an index outside the bars all give blue. The item must exist, or at() throws, which is why
    // the MACD style lists three read-out colours although it draws two lines.
    std::vector<ReadOutItem> readOut(int32_t bar) const override {
        std::vector<ReadOutItem> items = IndicatorPane::readOut(bar);
        const bool inside = bar >= 0 && bar < dataNum();
        const bool up = inside && compute().series(IndexMACDCompute::kMACD).getIntAtIndex(bar) > 0;
        items.at(IndexMACDCompute::kMACD).color = up ? kRed : kBlue;
        return items;
    }

protected:
    // The base draws DIFF and DEA first; the style's two line colours keep the histogram series
    // out of its line loop. The histogram follows as vertical lines, and newest_ is cleared before
    // it so that a newest value of zero leaves side at 0.
    void prepareSeries(PaneDrawing& drawing) override {
        IndicatorPane::prepareSeries(drawing);
        newest_ = {};
        const NSIntArray& macd = compute().series(IndexMACDCompute::kMACD);
        std::vector<QLineF> columns;
        columns.reserve(static_cast<size_t>(std::max(0, visibleEnd() - visibleBegin())));
        // One pass per colour, because a batch has a single colour. A value of -5 is skipped in
        // the first pass and collected in the second, and a zero is skipped in both.
        for (const bool up : {true, false}) {
            columns.clear();
            for (int32_t i = visibleBegin(); i < visibleEnd(); ++i) {
                const int32_t v = macd.getIntAtIndex(i);
                if (v == 0 || (v > 0) != up) continue;
                columns.push_back(columnOf(i, v));
            }
            const PaneDrawing::Place place = drawing.lines(columns, up ? kRed : kGreen);
            // The newest column, when it is of this side, is the last of the batch.
            if (columns.empty() || sideOf(visibleEnd() - 1) != (up ? 1 : -1)) continue;
            newest_.side = up ? 1 : -1;
            // The bars are walked in ascending order, so a newest bar of this side was pushed
            // last: with 7 columns in the batch its place is number 6.
            newest_.column = place.at(static_cast<qsizetype>(columns.size()) - 1);
        }
    }

    bool rewriteNewest(PaneDrawing& drawing) override {
        // The side is compared before the base moves the lines, so a histogram that crosses zero,
        // say from 3 to -2, is refused with nothing changed yet. Such a column has to move to the
        // batch of the other colour.
        if (sideOf(visibleEnd() - 1) != newest_.side || !IndicatorPane::rewriteNewest(drawing)) return false;
        const int32_t newest = visibleEnd() - 1;
        // Side 0 means there was no column and there still is none; moving the two lines was all
        // the work.
        if (newest_.side != 0)
            drawing.replaceLine(newest_.column,
                                columnOf(newest, compute().series(IndexMACDCompute::kMACD).getIntAtIndex(newest)));
        return true;
    }

private:
    // 1 for a red column above the zero line, -1 for a green one below, 0 for none.
    int32_t sideOf(int32_t i) const {
        const int32_t v = compute().series(IndexMACDCompute::kMACD).getIntAtIndex(i);
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    }
    // The foot is fixed at half the plot height and not asked of yOf(0), so the value range must
    // have zero in its middle. With the bottom at 400 and a plot height of 80 the foot is at 360.
    QLineF columnOf(int32_t i, int32_t v) const {
        const qreal zero = bottom() - plotHeight() / 2;
        const qreal x = truncPixel(slotLeft(i) + cxPerLine() / 2.0);
        return {QPointF(x, truncPixel(zero)), QPointF(x, yOf(v))};
    }

    struct NewestColumn {
        int32_t side = 0;
        PaneDrawing::Place column;
    };
    NewestColumn newest_;
};

// The bars themselves as candlesticks on the pane's own price scale, mapped in 64 bits.
class CandlePane final : public IndicatorPane {
public:
    using IndicatorPane::IndicatorPane;
    std::vector<ReadOutItem> readOut(int32_t) const override { return {}; }

protected:
    // Its strokes are not placed; every change prepares it whole.
    bool rewriteNewest(PaneDrawing&) override { return false; }
    // Needs a range with maxValue above minValue, because y divides by the span; prepareDrawing
    // calls it under just that condition.
    void prepareSeries(PaneDrawing& drawing) override {
        const float cx = cxPerLine();
        // The gap is dropped for narrow slots: 6 pixels give a body of 4, while 1.5 pixels give no
        // gap and a body of 1.
        const qreal inset = cx > 1.9f ? 1 : 0;
        const qreal w = std::max<qreal>(1, std::trunc(cx - 2 * inset));
        const auto cy = static_cast<int32_t>(plotHeight());
        // Whole pixels above the bottom, in 64 bits over the full span: a span wider than
        // 2^31 (prices of both signs near the 32-bit limits) must not wrap.
        const int64_t span = range().maxValue - range().minValue;
        // Multiplies before dividing, so the integer division loses less than a pixel: with a
        // range of 100 to 300 and a height of 80, price 150 gives 50 * 80 / 200 = 20 pixels above
        // the bottom.
        const auto y = [&](int64_t price) {
            return bottom() - static_cast<qreal>((price - range().minValue) * cy / span);
        };
        for (int32_t i = visibleBegin(); i < visibleEnd(); ++i) {
            const IndicatorBar& bar = records()[static_cast<size_t>(i)];
            const qreal x = slotLeft(i);
            const qreal xc = truncPixel(x + cx / 2.0);
            const qreal xl = truncPixel(x + inset);
            // A rising bar's wick comes in two pieces, close to high and open to low, so that no
            // line crosses the hollow body. The body starts at the close, the higher price,
            // because y grows downwards; the extra pixel of height takes in the row of the open.
            if (bar.closePrice > bar.openPrice) {
                drawing.line({xc, y(bar.closePrice)}, {xc, y(bar.highPrice)}, kRed);
                drawing.line({xc, y(bar.openPrice)}, {xc, y(bar.lowPrice)}, kRed);
                drawing.outline(QRectF(xl, y(bar.closePrice), w, y(bar.openPrice) - y(bar.closePrice) + 1), kRed);
            } else if (bar.closePrice < bar.openPrice) {
                // The body is filled, so here a single wick from high to low can run through it.
                drawing.fill(QRectF(xl, y(bar.openPrice), w, y(bar.closePrice) - y(bar.openPrice) + 1), kGreen);
                drawing.line({xc, y(bar.highPrice)}, {xc, y(bar.lowPrice)}, kGreen);
            } else {
                // Open equals close: the body shrinks to a horizontal stroke, crossed by the wick.
                drawing.line({xl, y(bar.openPrice)}, {xl + w, y(bar.openPrice)}, kWhite);
                drawing.line({xc, y(bar.highPrice)}, {xc, y(bar.lowPrice)}, kWhite);
            }
        }
    }
};

// A pane with labels only: its range stays unset and every label reads 0.
class MdiPane final : public IndicatorPane {
public:
    using IndicatorPane::IndicatorPane;
    std::vector<ReadOutItem> readOut(int32_t) const override {
        return {{QString::fromUtf8(IndexMDICompute::kReadOutLabels[0].data(),
                                   static_cast<qsizetype>(IndexMDICompute::kReadOutLabels[0].size())),
                 kWhite},
                {QString::fromUtf8(IndexMDICompute::kReadOutLabels[1].data(),
                                   static_cast<qsizetype>(IndexMDICompute::kReadOutLabels[1].size())),
                 kYellow}};
    }

protected:
    // No series is placed, so there is nothing to rewrite for a live bar.
    bool rewriteNewest(PaneDrawing&) override { return false; }
    void prepareSeries(PaneDrawing&) override {}
};

// Selects the class that makePane builds; Lines stands for IndicatorPane itself.
enum class PaneKind { Lines, Volume, Macd, Candles };

// One entry of the menu. make is a factory and not a finished object, because a compute holds the
// results of one pane and is owned by it; the style is copied into the pane.
struct MenuRow {
    int32_t tag;
    PaneKind kind;
    std::function<std::unique_ptr<IndicatorCompute>()> make;
    IndicatorStyle style;
};

// Gives the concrete computes one common signature, so that they fit the table's make field.
template <class Compute>
std::unique_ptr<IndicatorCompute> make() {
    return std::make_unique<Compute>();
}

using Unit = IndicatorStyle::Unit;

// The style of the fallback pane: KDJ has no row in the menu table, and forMenuTag uses this for
// tags it doesn't find there.
const IndicatorStyle kKdjStyle{
    .name = "KDJ", .lineColors = {kWhite, kYellow, kOrange}, .title = Title::InsideLeft, .readOutStep = 80};
// Shared by the fixed volume pane and menu tag 47, which therefore look the same.
const IndicatorStyle kVolStyle{.name = "VOL", .title = Title::VolumeCorner};

// The indicator menu's tags and what each draws. The averages, bands, pivots and their
// differences (MACD, DMA) are prices; KDJ, DMI and the volumes are not.
const std::vector<MenuRow>& menuRows() {
    // Built at the first call and kept from then on. Tags must be unique: forMenuTag scans the
    // whole table, and a later row with the same tag would replace the pane made for the earlier
    // one. The number of lineColors limits how many series are drawn as lines, and the number of
    // readOutColors, where given, how many are read out.
    static const std::vector<MenuRow> rows{
        {1, PaneKind::Lines, make<IndexBOLLCompute>,
         {.name = "BOLL", .lineColors = {kWhite, kYellow, kGreen}, .readOutStep = 80, .unit = Unit::Price}},
        {2, PaneKind::Lines, make<IndexCDPCompute>,
         {.name = "CDP", .lineColors = {kWhite, kYellow, kGreen, kRed}, .readOutStep = 80, .unit = Unit::Price}},
        {3, PaneKind::Lines, make<IndexENVCompute>,
         {.name = "ENV", .lineColors = {kWhite, kYellow}, .unit = Unit::Price}},
        {4, PaneKind::Lines, make<IndexMIKECompute>,
         {.name = "MIKE", .lineColors = {kWhite, kYellow, kGreen, kRed, kPurple, kBlue}, .readOutStep = 80,
          .unit = Unit::Price}},
        {5, PaneKind::Lines, make<IndexBBIBOLLCompute>,
         {.name = "BBIBOLL", .lineColors = {kWhite, kYellow, kGreen}, .readOutStep = 80, .unit = Unit::Price}},
        {6, PaneKind::Lines, make<IndexCloseCompute>,
         {.name = "Close", .lineColors = {kWhite}, .source = Source::Closes, .unit = Unit::Price}},
        {7, PaneKind::Lines, make<IndexOpenCompute>,
         {.name = "Open", .lineColors = {kWhite}, .source = Source::Opens, .unit = Unit::Price}},
        {8, PaneKind::Lines, make<IndexAVCompute>,
         {.name = "AV", .lineColors = {kWhite, kYellow, kGreen}, .unit = Unit::Price}},
        {9, PaneKind::Lines, make<IndexPBXCompute>,
         {.name = "PBX", .lineColors = {kWhite, kYellow, kPurple, kRed, kGreen, kBlue}, .readOutStep = 90,
          .unit = Unit::Price}},
        {10, PaneKind::Lines, make<IndexMKLCompute>,
         {.name = "MKL", .lineColors = {kWhite, kYellow, kPurple, kRed}, .readOutStep = 90, .unit = Unit::Price}},
        {12, PaneKind::Candles, make<IndexKLNACompute>, {.name = "KLNA", .readOutStep = 0, .unit = Unit::Price}},
        {14, PaneKind::Lines, make<IndexBBICompute>, {.name = "BBI", .lineColors = {kWhite}, .unit = Unit::Price}},
        {15, PaneKind::Lines, make<IndexDMACompute>,
         {.name = "DMA", .lineColors = {kWhite, kYellow}, .pixelsPerDigit = 9, .digitsOfMagnitude = true,
          .unit = Unit::Price}},
        {16, PaneKind::Lines, make<IndexDMICompute>,
         {.name = "DMI", .lineColors = {kWhite, kYellow, kPurple, kRed}, .readOutStep = 80}},
        {20, PaneKind::Macd, make<IndexMACDCompute>,
         {.name = "MACD", .lineColors = {kWhite, kYellow}, .readOutColors = {kWhite, kYellow, kRed},
          .title = Title::LeftAboveBottom, .readOutStep = 80, .unit = Unit::Price}},
        {26, PaneKind::Lines, make<IndexBIASCompute>,
         {.name = "BIAS", .lineColors = {kWhite, kYellow, kPurple}, .readOutColors = {kWhite, kYellow, kOrange},
          .title = Title::LeftAboveBottom, .readOutStep = 80, .pointsAtSlotLeft = true, .unit = Unit::Hundredths}},
        {47, PaneKind::Volume, make<IndexVolCompute>, kVolStyle},
    };
    return rows;
}

// The row is passed separately from the kind because the two are independent: the volumes chosen
// from the menu can stand in the indicator row.
std::unique_ptr<IndicatorPane> makePane(PaneKind kind, SharedBarColumns& columns,
                                        std::unique_ptr<IndicatorCompute> compute, const IndicatorStyle& style,
                                        PaneRow row) {
    switch (kind) {
    case PaneKind::Volume: return std::make_unique<VolumePane>(columns, std::move(compute), style, row);
    case PaneKind::Macd: return std::make_unique<MacdPane>(columns, std::move(compute), style, row);
    case PaneKind::Candles: return std::make_unique<CandlePane>(columns, std::move(compute), style, row);
    case PaneKind::Lines: break;
    }
    return std::make_unique<IndicatorPane>(columns, std::move(compute), style, row);
}

// A value with its implied decimals: 37 with 2 reads "0.37".
QString valueText(int64_t value, int32_t decimals) {
    // Also keeps a negative count away from the unsigned cast below.
    if (decimals <= 0) return QString::number(value);
    return QString::fromStdString(ToDot(value, static_cast<uint32_t>(decimals)));
}

// A read-out item "label=value", with its shortened form where the value has decimals to
// spare.
ReadOutItem valueItem(const QString& label, int64_t value, int32_t decimals, const QColor& color) {
    ReadOutItem item{label + valueText(value, decimals), color};
    if (decimals > 0) {
        const QString brief = label + QString::fromStdString(ToDotShortened(value, static_cast<uint32_t>(decimals)));
        // shortText stays unset when shortening changes nothing, so a filled one tells that the
        // item has a narrower form.
        if (brief != item.text) item.shortText = brief;
    }
    return item;
}

// Digits as the labels count them: a negative value counts as one digit.
int32_t digitsOf(int64_t value) {
    // Zero needs one digit too, which the loop below would count as none; 1234 passes the loop
    // four times.
    if (value <= 0) return 1;
    int32_t digits = 0;
    for (; value > 0; value /= 10) ++digits;
    return digits;
}

}  // namespace

// The pane takes ownership of the compute and must be given one, as the methods use it unchecked.
// The bar columns stay outside the pane and are shared through the base class.
IndicatorPane::IndicatorPane(SharedBarColumns& columns, std::unique_ptr<IndicatorCompute> compute,
                             IndicatorStyle style, PaneRow row)
    : KLinePaneWindow(columns), compute_(std::move(compute)), style_(std::move(style)), row_(row) {}

// Builds the pane for a menu tag and lets it start from the source pane's state. A tag without a
// row, such as 11 or 13, falls back to KDJ, so the caller always gets a pane.
std::unique_ptr<IndicatorPane> IndicatorPane::forMenuTag(int32_t tag, SharedBarColumns& columns,
                                                         const KLinePaneWindow& source, PaneRow paneRow) {
    std::unique_ptr<IndicatorPane> pane;
    for (const MenuRow& row : menuRows()) {
        if (row.tag == tag) pane = makePane(row.kind, columns, row.make(), row.style, paneRow);
    }
    if (!pane) pane = std::make_unique<IndicatorPane>(columns, make<IndexKDJCompute>(), kKdjStyle, paneRow);
    // Done after the choice, so the fallback pane takes over the source as well, and on a complete
    // object of its final class.
    pane->takeOver(source);
    return pane;
}

// Starts without bars, unlike the panes of forMenuTag, as nothing is taken over here.
std::unique_ptr<IndicatorPane> IndicatorPane::volumePane(SharedBarColumns& columns) {
    return std::make_unique<VolumePane>(columns, make<IndexVolCompute>(), kVolStyle, PaneRow::Volume);
}

std::unique_ptr<IndicatorPane> IndicatorPane::mdiPane(SharedBarColumns& columns) {
    return std::make_unique<MdiPane>(columns, make<IndexMDICompute>(),
                                     IndicatorStyle{.name = "MDI", .pixelsPerDigit = 9, .digitsOfMagnitude = true},
                                     PaneRow::Indicator);
}

// The number of implied decimals in labels and read-outs. With 2 price decimals a value of 1234
// reads 12.34 in a price indicator but 1234 in a plain one; hundredths don't depend on the
// product.
int32_t IndicatorPane::decimals() const {
    switch (style_.unit) {
    case Unit::Hundredths: return 2;
    case Unit::Price: return static_cast<int32_t>(priceDot_);
    case Unit::Plain: break;
    }
    return 0;
}

// Chooses the cheapest update that still gives right results, by comparing the bars computed so
// far (the length of series 0) with the bars held. With 100 computed and 103 held the three new
// ones are added from index from; with 103 and 103 the newest bar was replaced. A change from bar
// 0, or nothing computed yet, computes everything; a compute without series takes that path each
// time.
void IndicatorPane::dataChanged(const BarColumns& columns, int32_t from) {
    const int32_t computed = compute_->seriesCount() > 0 ? compute_->series(0).dataCount() : 0;
    if (from == 0 || computed == 0) compute_->calcuIndexValue(columns);
    else if (columns.count() > computed) compute_->addData(columns, from);
    else compute_->updateLastData(columns);
}

// Bounded by both the series and the colours, so a line number below it is valid for either. The
// close and open styles draw one line whatever their compute holds.
int32_t IndicatorPane::lineCount() const {
    switch (style_.source) {
    case Source::Closes:
    case Source::Opens: return 1;
    case Source::Lines: break;
    }
    return std::min<int32_t>(compute_->seriesCount(), static_cast<int32_t>(style_.lineColors.size()));
}

// The close and open lines read the shared bar columns directly; the other styles read the
// compute's series. The reference points into that storage, so no values are copied.
const NSIntArray& IndicatorPane::sourceSeries(int32_t line) const {
    switch (style_.source) {
    case Source::Closes: return columns().close();
    case Source::Opens: return columns().open();
    case Source::Lines: break;
    }
    return compute_->series(line);
}

// The scale follows the visible bars alone, so scrolling can change it. prepareDrawing stores the
// result and prepareNewest compares a fresh one with it.
ValueRange IndicatorPane::visibleRange() const {
    return compute_->valueRange(records(), visibleBegin(), visibleEnd());
}

// Prepares the whole pane. The row's top and height come first, since grid, series and labels are
// placed by them. The remembered line ends are dropped before the early return, because they refer
// to the previous drawing and a later rewrite must not use them.
void IndicatorPane::prepareDrawing(PaneDrawing& drawing) {
    const KLineHeights rows = KLineHeights::of(viewSize().height());
    top_ = row_ == PaneRow::Volume ? rows.volumeTop : rows.indicatorTop;
    plotHeight_ = row_ == PaneRow::Volume ? rows.volumeHeight : rows.indicatorHeight;
    lineEnds_.clear();
    linesPlaced_ = false;
    labelsTop_ = top_;
    labelsBottom_ = top_;
    if (!shown()) return;  // its row gave way in a short chart
    if (hasWindow()) range_ = visibleRange();
    prepareGrid(drawing);
    // A range of one value, or an unset one, would leave nothing to divide by when values are
    // mapped to pixels. The grid and the labels are still drawn then.
    if (hasWindow() && range_.maxValue > range_.minValue) prepareSeries(drawing);
    prepareLabels(drawing);
}

void IndicatorPane::prepareGrid(PaneDrawing& drawing) const {
    const qreal W = viewSize().width();
    const int32_t divisions = compute_->labelGrid().divisions;
    drawing.dashed({60, top_}, {64, top_});
    for (int k = 1; k <= divisions; ++k) {
        const qreal y = std::trunc(top_ + k * plotHeight_ / divisions);
        drawing.dashed({60, y}, {W, y});
    }
}

// The first bar a line is drawn from: values not yet defined (an average before its window
// is full) are not drawn.
int32_t IndicatorPane::lineStart(int32_t line) const {
    const int32_t defined = style_.source == Source::Lines ? compute_->firstDefinedBar(line) : 0;
    int32_t first = std::max(visibleBegin(), defined);
    // Styles with points at the slot's left edge start a line no earlier than its own period. The
    // check for line < 4 keeps the index within the four parameters.
    if (style_.pointsAtSlotLeft && line < 4) {
        const kline_index_params params = compute_->getIndexParams();
        const int32_t periods[] = {params.param0, params.param1, params.param2, params.param3};
        // Held to the last visible bar: with a period of 24 and visibleEnd() at 10 the line starts
        // at bar 9, which is a single point and so no segment.
        first = std::min(std::max(first, periods[line]), visibleEnd() - 1);
    }
    return first;
}

// Must place a point just as prepareSeries does, as rewriteNewest uses it to replace a segment
// queued there; a different offset would break the line at its newest end.
QPointF IndicatorPane::linePoint(int32_t line, int32_t index) const {
    const qreal offset = style_.pointsAtSlotLeft ? 0.0 : cxPerLine() / 2.0;
    return {slotLeft(index) + offset, yOf(sourceSeries(line).getIntAtIndex(index))};
}

// Draws each line as one batch of segments between neighbouring bars and keeps the place of its
// last segment. Ten points from bar 100 to bar 109 make nine segments, and the last one, number 8,
// is what a live bar moves.
void IndicatorPane::prepareSeries(PaneDrawing& drawing) {
    const float cx = cxPerLine();
    const qreal offset = style_.pointsAtSlotLeft ? 0.0 : cx / 2.0;
    std::vector<QLineF> segments;
    segments.reserve(static_cast<size_t>(std::max(0, visibleEnd() - visibleBegin())));
    lineEnds_.clear();
    linesPlaced_ = true;
    for (int32_t line = 0; line < lineCount(); ++line) {
        const NSIntArray& series = sourceSeries(line);
        const int32_t first = lineStart(line);
        segments.clear();
        QPointF previous;
        for (int32_t i = first; i < visibleEnd(); ++i) {
            const QPointF point(slotLeft(i) + offset, yOf(series.getIntAtIndex(i)));
            // The first point has no predecessor; it just becomes the start of the next segment.
            if (i > first) segments.emplace_back(previous, point);
            previous = point;
        }
        const PaneDrawing::Place place = drawing.lines(segments, style_.lineColors[static_cast<size_t>(line)]);
        // Pushed for a line without segments too, so that lineEnds_ can be indexed by line number.
        // Its place is then not valid, which rewriteNewest checks.
        lineEnds_.push_back({place.at(static_cast<qsizetype>(segments.size()) - 1), first});
    }
}

// Tries to update the drawing for a changed newest bar without preparing it whole; false means
// that it could not. The fresh range must equal the stored one, because a new high or low rescales
// all the visible bars and not just the newest.
bool IndicatorPane::prepareNewest(PaneDrawing& drawing) {
    // A scale of one value draws no series; a preparation of its own is rare enough.
    if (!hasWindow() || !(range_.maxValue > range_.minValue) || !(visibleRange() == range_)) return false;
    return rewriteNewest(drawing);
}

// A changed newest value moves just the end point of each line's last segment. All lines are
// checked before the first is replaced, so a false answer leaves no line half updated.
bool IndicatorPane::rewriteNewest(PaneDrawing& drawing) {
    const int32_t newest = visibleEnd() - 1;
    if (!linesPlaced_ || static_cast<int32_t>(lineEnds_.size()) != lineCount()) return false;
    for (int32_t line = 0; line < lineCount(); ++line) {
        const LineEnd& end = lineEnds_[static_cast<size_t>(line)];
        // A line without a segment, or one that starts elsewhere now, is drawn whole.
        if (!end.place.valid() || end.first != lineStart(line)) return false;
    }
    // Bar newest - 1 belongs to the line here: a valid place means that the line has a segment,
    // and so at least two points.
    for (int32_t line = 0; line < lineCount(); ++line)
        drawing.replaceLine(lineEnds_[static_cast<size_t>(line)].place,
                            QLineF(linePoint(line, newest - 1), linePoint(line, newest)));
    return true;
}

// Draws the title and returns its row when it stands in the label column, where the labels must
// make way for it. An empty title, or one moved into the plot, returns nothing and costs no label.
std::optional<LabelPlace::Row> IndicatorPane::prepareTitle(PaneDrawing& drawing) const {
    if (title_.isEmpty()) return std::nullopt;
    const qreal B = bottom();
    QPointF at;
    switch (style_.title) {
    case Title::FreeLabelRow: at = {kTitleLeft, labelRowTop(titleRow(compute_->labelGrid()))}; break;
    case Title::InsideLeft: at = {30, B - 10}; break;
    case Title::LeftAboveBottom: at = {20, B - 10}; break;
    case Title::VolumeCorner: at = {15, B - 15}; break;
    }
    // "KDJ(9,3,3)" is wider than the label column from its place: it goes into the plot
    // rather than across the frame line between them.
    const qreal width = ChartFont::textWidth(title_, kTitlePixels);
    const LabelPlace::Title place =
        LabelPlace::title(at.x(), width, {.columnLeft = 0, .frameLine = kPlotLeft, .plotRight = viewSize().width() - 1});
    // Cut to the room that LabelPlace found, so a long title ends within its area.
    drawing.text({place.left, at.y()}, ChartFont::elided(title_, kTitlePixels, place.room), kYellow, kTitlePixels);
    if (place.left >= kPlotLeft) return std::nullopt;
    return LabelPlace::Row{at.y(), ChartFont::ascent(kTitlePixels)};
}

// Collects the labels first and draws them afterwards, because whether one stands depends on its
// neighbours and on the title. The steps are: texts and places, sorting by height, thinning, then
// drawing those left.
void IndicatorPane::prepareLabels(PaneDrawing& drawing) {
    const std::optional<LabelPlace::Row> title = prepareTitle(drawing);
    const LabelGrid& grid = compute_->labelGrid();
    // A window without a defined value has no scale: its labels read 0, as without bars.
    const std::vector<int64_t> values = compute_->labelValues(range_, dataNum() > 0 && range_ != kUnsetRange);
    const int32_t decimals = this->decimals();
    // Whole values are measured by their digits; values with decimals by their characters.
    const auto width = [&](int64_t v) {
        if (decimals > 0) return style_.pixelsPerDigit * static_cast<int32_t>(valueText(v, decimals).size());
        return style_.pixelsPerDigit * digitsOf(style_.digitsOfMagnitude ? std::llabs(v) : v);
    };
    struct Label {
        QPointF at;
        QString text;
        QColor color;
        bool kept = false;  // stands whatever its neighbours: the zero line's "0", the title
    };
    std::vector<Label> labels;
    // Labels in pairs around a fixed "0" in the middle row: with 4 divisions the middle is 2, and
    // k = 1 puts the negative text in row 1 and the positive one in row 3.
    if (grid.kind == LabelGrid::Kind::AroundZero) {
        const double middle = grid.divisions / 2.0;
        labels.push_back({{52, labelRowTop(middle)}, QStringLiteral("0"), kRed, true});
        for (size_t j = 0; j < values.size(); ++j) {
            const int32_t k = grid.firstLabel + static_cast<int32_t>(j);
            const int64_t v = std::llabs(values[j]);
            const qreal w = width(v);
            // Ends its digits at the same x as the positive label: the width leaves out the minus
            // sign, and starting from 52 instead of 60 gives it 8 pixels. A label too wide for the
            // column starts at 0.
            labels.push_back({{std::max<qreal>(0, 52 - w), labelRowTop(middle - k)},
                              QStringLiteral("-") + valueText(v, decimals), kWhite});
            labels.push_back({{std::max<qreal>(0, 60 - w), labelRowTop(middle + k)}, valueText(v, decimals), kWhite});
        }
    } else {
        for (size_t j = 0; j < values.size(); ++j) {
            const int32_t k = grid.firstLabel + static_cast<int32_t>(j);
            const int64_t v = values[j];
            labels.push_back({{std::max<qreal>(0, 60 - width(v)), labelRowTop(k)}, valueText(v, decimals), kWhite});
        }
    }
    // The title in the label column stands among the labels; a short pane's rows, closer
    // than its labels' digits are high, keep only the labels that overlap none.
    if (title) labels.push_back({{0, title->top}, QString(), QColor(), true});
    // The column bottom to top; the labels are drawn in their own order.
    std::vector<std::size_t> upwards(labels.size());
    for (std::size_t i = 0; i < upwards.size(); ++i) upwards[i] = i;
    // A larger y is lower on the screen, so the descending order runs from bottom to top. Sorting
    // indices leaves labels itself in place; y values of 10, 50 and 30 give the order 1, 2, 0.
    std::stable_sort(upwards.begin(), upwards.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a].at.y() > labels[b].at.y(); });
    std::vector<LabelPlace::Row> rows;
    std::vector<std::size_t> kept;
    for (const std::size_t i : upwards) {
        // Taken before the push, so rows.size() is the position this row is about to get;
        // thinnedColumn is given positions in rows and not label indices.
        if (labels[i].kept) kept.push_back(rows.size());
        // The title's entry is the one with an empty text, so title holds a value whenever its
        // height is read here.
        rows.push_back({labels[i].at.y(), labels[i].text.isEmpty() ? title->height : ChartFont::ascent(kLabelPixels)});
    }
    const std::vector<bool> standsUpwards = LabelPlace::thinnedColumn(rows, kept);
    std::vector<bool> stands(labels.size());
    // Turns the answers back from bottom-to-top order into the order of labels: with the order 1,
    // 2, 0 the first answer belongs to label 1.
    for (std::size_t n = 0; n < upwards.size(); ++n) stands[upwards[n]] = standsUpwards[n];
    // A label's glyphs stay well within twice its pixel size below its top.
    labelsTop_ = top_;
    // The extent starts as the plot itself and grows for labels that stick out of it: with the
    // bottom at 100, a label at y 95 moves it to 115.
    labelsBottom_ = bottom();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Label& label = labels[i];
        if (!stands[i] || label.text.isEmpty()) continue;
        drawing.text(label.at, label.text, label.color, kLabelPixels);
        labelsTop_ = std::min(labelsTop_, label.at.y() - 1);
        labelsBottom_ = std::max(labelsBottom_, label.at.y() + 2 * kLabelPixels);
    }
}

// The texts for one bar, or the bare labels when the index is outside the bars. The close and open
// styles return an empty list there instead. The read-out can hold more series than are drawn, as
// its own colours, where given, set the limit.
std::vector<ReadOutItem> IndicatorPane::readOut(int32_t bar) const {
    const bool inside = bar >= 0 && bar < dataNum();
    std::vector<ReadOutItem> items;
    if (style_.source != Source::Lines) {
        if (!inside) return {};
        const IndicatorBar& record = records()[static_cast<size_t>(bar)];
        const bool closes = style_.source == Source::Closes;
        items.push_back(valueItem(closes ? QStringLiteral("Close = ") : QStringLiteral("Open = "),
                                  closes ? record.closePrice : record.openPrice, decimals(), kWhite));
        return items;
    }
    const auto& colors = style_.readOutColors.empty() ? style_.lineColors : style_.readOutColors;
    const int32_t count = std::min<int32_t>(compute_->seriesCount(), static_cast<int32_t>(colors.size()));
    for (int32_t line = 0; line < count; ++line) {
        const QString label = QString::fromStdString(compute_->seriesLabel(line));
        const QColor& color = colors[static_cast<size_t>(line)];
        // A value not yet defined reads as the bare label, as outside the bars.
        if (inside && bar >= compute_->firstDefinedBar(line))
            items.push_back(valueItem(label, compute_->series(line).getIntAtIndex(bar), decimals(), color));
        else
            items.push_back({label, color});
    }
    return items;
}

// Lays the items out in one or more rows, starting above the pane. Both forms of a text are
// measured first, since the layout may choose the shorter one to make the items fit.
void IndicatorPane::drawReadOut(ChartPainter& painter, int32_t bar, qreal clearOf) const {
    if (!shown()) return;
    const std::vector<ReadOutItem> items = readOut(bar);
    std::vector<double> widths, shortWidths;
    for (const ReadOutItem& item : items) {
        widths.push_back(painter.textWidth(item.text, kLabelPixels));
        shortWidths.push_back(painter.textWidth(item.brief(), kLabelPixels));
    }
    // From its place right of the label column (x 100) to the chart's right frame line.
    const LabelPlace::RowRoom room{.start = kReadOutStart,
                                   .step = static_cast<double>(style_.readOutStep),
                                   .left = std::max<qreal>(kPlotLeft, clearOf) + kReadOutInset,
                                   .right = viewSize().width() - 1 - kReadOutInset};
    // The places are in the order of the items, so one index serves places, widths and items
    // below.
    const std::vector<LabelPlace::RowPlace> places = LabelPlace::readOut(widths, shortWidths, room);
    const qreal pitch = ChartFont::lineHeight(kLabelPixels);
    const qreal firstRow = top_ - kReadOutAbove;
    // The rows under the first stand over the plot's top: on black, so that no line runs
    // through their texts.
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (places[k].row == 0) continue;
        const qreal y = firstRow + places[k].row * pitch;
        // The ground must fit the form that is drawn below, so both take their choice from the
        // same flag.
        const double width = places[k].shortened ? shortWidths[k] : widths[k];
        painter.fillRect(QRectF(places[k].x - kReadOutInset, y, width + 2 * kReadOutInset, pitch), kBlack);
    }
    for (std::size_t k = 0; k < places.size(); ++k) {
        const ReadOutItem& item = items[k];
        painter.drawText({places[k].x, firstRow + places[k].row * pitch}, places[k].shortened ? item.brief() : item.text,
                         item.color, kLabelPixels);
    }
}

}  // namespace nuvela
