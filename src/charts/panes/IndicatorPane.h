#pragma once
// The lower panes of the K-line chart: the volume pane and the pane of the indicator chosen
// from the chart's menu. Every indicator is a row of one table (its computation, line
// colours, label width and read-out spacing) drawn by one pane; the volume columns, the
// MACD histogram and the candlestick pane draw what lines cannot. Every pane writes its
// title inside its own frame, clear of its value labels.
//
// A pane stands in one of the two rows under the price pane, the volume row or the
// indicator row, whose place and height follow the chart's height (KLineHeights): at full
// height the volume pane 235 px above the chart's bottom edge and 90 px high, the
// indicator pane 125 and 100. In a short chart they shrink first, and the volume row gives
// way whole before the price pane loses its usable height; a pane in a row that gave way
// draws nothing.
#include "charts/panes/KLinePaneWindow.h"
#include "charts/record/LabelPlace.h"
#include "indicators/compute/IndicatorCompute.h"

#include <QColor>
#include <QString>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace nuvela {

// How an indicator is drawn.
struct IndicatorStyle {
    // Where the title stands. Panes whose value labels leave the bottom row free (KDJ, MACD,
    // BIAS, the volume) keep their own place beside the bottom line; every other pane writes
    // it in the row of its label column that its value labels leave free (see titleRow).
    enum class Title { FreeLabelRow, InsideLeft, LeftAboveBottom, VolumeCorner };
    enum class Source { Lines, Closes, Opens };
    const char* name = "";
    std::vector<QColor> lineColors{};
    std::vector<QColor> readOutColors{};  // empty: the line colours
    Title title = Title::FreeLabelRow;
    int32_t readOutStep = 100;
    int32_t pixelsPerDigit = 8;
    bool digitsOfMagnitude = false;  // labels measured by the digits of |v|
    bool pointsAtSlotLeft = false;   // points at the slot's left edge, lines from their period on
    // What the values count, and so how their labels and read-out read: plain numbers,
    // hundredths written with two decimals, or prices in the product's decimals ("640.12").
    enum class Unit { Plain, Hundredths, Price };
    Source source = Source::Lines;
    Unit unit = Unit::Plain;
};

// One read-out item: a text in its colour, and the same with its value's decimals
// shortened for a narrow chart (empty: the text has none to shorten).
struct ReadOutItem {
    QString text;
    QColor color;
    QString shortText = {};
    const QString& brief() const { return shortText.isEmpty() ? text : shortText; }
    bool operator==(const ReadOutItem&) const = default;
};

// The row under the price pane a lower pane stands in.
enum class PaneRow { Volume, Indicator };

class IndicatorPane : public KLinePaneWindow {
public:
    IndicatorPane(SharedBarColumns& columns, std::unique_ptr<IndicatorCompute> compute,
                  IndicatorStyle style, PaneRow row);

    // The menu tag's pane: volume, MACD, candlesticks or a line indicator; KDJ for a tag the
    // menu does not name. Starts with the given pane's bars and window, computed.
    static std::unique_ptr<IndicatorPane> forMenuTag(int32_t tag, SharedBarColumns& columns,
                                                     const KLinePaneWindow& source,
                                                     PaneRow row = PaneRow::Indicator);
    // The fixed volume pane between the price and the indicator pane.
    static std::unique_ptr<IndicatorPane> volumePane(SharedBarColumns& columns);
    // A pane of the directional-movement lines that computes nothing; no menu tag makes it.
    static std::unique_ptr<IndicatorPane> mdiPane(SharedBarColumns& columns);

    const char* name() const { return style_.name; }
    // The implied decimals of the product's prices, for a pane whose values are prices.
    void setPriceDecimals(uint32_t dot) {
        if (dot != priceDot_) redrawWhole();
        priceDot_ = dot;
    }
    // The decimals its labels and read-out show.
    int32_t decimals() const;
    void setTitle(QString title) {
        if (title != title_) redrawWhole();
        title_ = std::move(title);
    }
    const QString& title() const { return title_; }
    const IndicatorCompute& compute() const { return *compute_; }
    const ValueRange& range() const { return range_; }
    qreal top() const { return top_; }
    qreal bottom() const { return top_ + plotHeight_; }
    // Whether its row stands in the chart's height (a short chart leaves the volume row out).
    bool shown() const { return plotHeight_ > 0; }
    // The rows a move of the pane's scale changes: the plot and the labels beside it.
    int32_t scaleTop() const { return static_cast<int32_t>(std::floor(std::min(top_ - 2, labelsTop_))); }
    int32_t scaleBottom() const { return static_cast<int32_t>(std::ceil(std::max(bottom() + 3, labelsBottom_))); }

    // The read-out of bar `bar` (bare labels outside the bars).
    virtual std::vector<ReadOutItem> readOut(int32_t bar) const;
    // Draws the read-out row just above the pane: every item whole inside the chart and
    // right of `clearOf` (a floating box over the row), giving way as a narrow chart needs
    // (LabelPlace::readOut); a second row and more stand over the top of the plot, on black.
    void drawReadOut(ChartPainter& painter, int32_t bar, qreal clearOf = 0) const;

protected:
    void dataChanged(const BarColumns& columns, int32_t from) override;
    void prepareDrawing(PaneDrawing& drawing) override;
    // Within the same scale, rewrites the newest bar's part of the series.
    bool prepareNewest(PaneDrawing& drawing) override;
    // The newest bar's strokes drawn again in their places; false when they changed in kind
    // or number. The lines' last segments by default.
    virtual bool rewriteNewest(PaneDrawing& drawing);

    virtual void prepareGrid(PaneDrawing& drawing) const;
    virtual void prepareSeries(PaneDrawing& drawing);
    virtual void prepareLabels(PaneDrawing& drawing);
    virtual ValueRange visibleRange() const;

    // The title, yellow, at the style's place: inside the pane's frame and clear of its value
    // labels, whatever the indicator. A title too wide for the label column from there (one
    // with its parameters, "KDJ(9,3,3)") stands on the same row just inside the plot, cut at
    // its end only when the plot is narrower still: never across a frame line.
    // Returns the title's row when it stands in the label column, where the value labels
    // keep clear of it.
    std::optional<LabelPlace::Row> prepareTitle(PaneDrawing& drawing) const;
    // The top of a text on row `row` of the label column, counted in grid steps up from the
    // pane's bottom line: value labels and the title stand on these rows.
    qreal labelRowTop(double row) const {
        return bottom() - 10 - row * plotHeight_ / compute_->labelGrid().divisions;
    }
    // Inline, so that a loop over the bars overlaps the divisions of successive values.
    qreal yOf(int64_t value) const {
        const double span = static_cast<double>(range_.maxValue) - static_cast<double>(range_.minValue);
        if (span <= 0) return bottom();
        return bottom() - (static_cast<double>(value) - static_cast<double>(range_.minValue)) * plotHeight_ / span;
    }
    qreal plotHeight() const { return plotHeight_; }
    const IndicatorStyle& style() const { return style_; }
    bool hasWindow() const { return shown() && dataNum() > 0 && visibleEnd() > visibleBegin() && cxPerLine() > 0; }

private:
    const NSIntArray& sourceSeries(int32_t line) const;
    int32_t lineCount() const;
    int32_t lineStart(int32_t line) const;
    QPointF linePoint(int32_t line, int32_t index) const;

    // Where each line's last segment went in the drawing, from which bar the line was drawn.
    struct LineEnd {
        PaneDrawing::Place place;
        int32_t first = 0;
    };
    std::vector<LineEnd> lineEnds_;
    bool linesPlaced_ = false;  // the lines were drawn by this class's own series preparation

    std::unique_ptr<IndicatorCompute> compute_;
    IndicatorStyle style_;
    PaneRow row_;
    qreal plotHeight_ = 0;
    qreal top_ = 0;
    qreal labelsTop_ = 0, labelsBottom_ = 0;  // the rows the labels' texts may cover
    ValueRange range_ = kUnsetRange;
    QString title_;
    uint32_t priceDot_ = 0;
};

}  // namespace nuvela
