#pragma once

// The price pane: the frame of the whole chart, the bars of the visible window as
// candlesticks or OHLC bars (rising red, falling cyan; a flat bar takes the colour of its
// close against the bar before, and as an OHLC bar shows its close tick in white), the 5-,
// 10- and 15-bar averages of the close over them, and the price labels of the left margin
// in the product's decimals. The price area runs from y 20 to H - 255 where the chart's
// height holds the panes under it; in a short chart it keeps a usable height and they give
// way (KLineHeights).
#include "charts/panes/KLinePaneWindow.h"
#include "indicators/compute/DrawKlineCompute.h"
#include "indicators/compute/PaneGeometry.h"
#include "indicators/compute/ValueScale.h"

#include <QColor>
#include <QLineF>
#include <QRectF>

#include <array>
#include <span>
#include <vector>

namespace nuvela {

enum class KLineBarStyle : int32_t { None = 0, Candles = 1, OhlcBars = 2 };

class PricePane final : public KLinePaneWindow {
public:
    static constexpr qreal kTop = 20;
    static constexpr qreal kFrameBottomGap = 20;  // the frame's bottom line, above the cursor's time

    explicit PricePane(SharedBarColumns& columns) : KLinePaneWindow(columns) {}

    void setBarStyle(KLineBarStyle style) {
        if (style != style_) redrawWhole();
        style_ = style;
    }
    KLineBarStyle barStyle() const { return style_; }
    void setDecimals(uint32_t dot) {
        if (dot != dot_) redrawWhole();
        dot_ = dot;
    }
    uint32_t decimals() const { return dot_; }

    const DrawKlineCompute& averages() const { return averages_; }
    const ValueRange& range() const { return range_; }
    // The colour of the average drawn k-th (5 bars orange, 10 yellow, 15 green).
    static QColor averageColor(int32_t overlay);

    // y of a price in the last preparation's scale. Inline, so that a loop over the bars
    // overlaps the divisions of successive prices instead of waiting on each call.
    qreal yOf(int64_t value) const {
        const double span = static_cast<double>(range_.maxValue) - static_cast<double>(range_.minValue);
        if (span <= 0) return bottom_;
        const double height = truncPixel(bottom_ - kTop);
        return truncPixel(bottom_ - (static_cast<double>(value) - static_cast<double>(range_.minValue)) * height / span);
    }

protected:
    void dataChanged(const BarColumns& columns, int32_t from) override;
    void prepareDrawing(PaneDrawing& drawing) override;
    bool prepareNewest(PaneDrawing& drawing) override;

private:
    // The strokes of one bar: all on one side (rising or falling colour).
    struct BarStrokes {
        bool rising = true;
        std::array<QLineF, 3> lines{};
        int32_t lineCount = 0;
        bool hasBody = false, hasFlatClose = false;
        QRectF body;
        QLineF flatClose;
        bool sameKind(const BarStrokes& other) const {
            return rising == other.rising && lineCount == other.lineCount && hasBody == other.hasBody &&
                   hasFlatClose == other.hasFlatClose;
        }
    };
    BarStrokes strokesOf(std::span<const IndicatorBar> bars, int32_t index) const;
    QPointF averagePoint(int32_t overlay, int32_t index) const;

    void prepareFrame(PaneDrawing& drawing) const;
    void prepareBars(PaneDrawing& drawing);
    void prepareAverages(PaneDrawing& drawing);
    void prepareLabels(PaneDrawing& drawing) const;

    // The strokes of one preparation before they go into the drawing, by colour: kept from
    // one preparation to the next so that a live bar's repaint allocates nothing.
    struct Strokes {
        std::vector<QLineF> lines;
        std::vector<QRectF> bodies;
    };
    struct Scratch {
        Strokes rising, falling;
        std::vector<QLineF> flatCloses;
        std::vector<QLineF> segments;
    };

    // Where the newest bar's strokes and the averages' last segments went in the drawing.
    struct NewestPlaces {
        bool valid = false;
        BarStrokes kind;
        PaneDrawing::Place lines, body, flatClose;
        std::vector<PaneDrawing::Place> averages;
    };

    DrawKlineCompute averages_;
    Scratch scratch_;
    NewestPlaces newest_;
    ValueRange range_ = kUnsetRange;
    KLineBarStyle style_ = KLineBarStyle::None;
    uint32_t dot_ = 0;
    qreal bottom_ = 0;
};

}  // namespace nuvela
