#pragma once
// How a chart shares its height between its price area and the panes under it: the K-line's
// volume and indicator panes, the intraday and tick charts' volume box. Where the window
// holds them, every part keeps its own height. In a short window the price area keeps a
// usable height and the panes under it give way first: they shrink together, in proportion
// to their heights, down to a height at which their scales still read; then a pane that may
// give way whole (the K-line's volume pane) is left out; last the panes keep that least
// height and the price area takes what is left. Pure functions, any thread.

#include <cstdint>
#include <span>
#include <vector>

namespace nuvela {

struct PaneHeights {
    // The price area's least usable height, and the least plot of a pane under it.
    static constexpr double kUsablePrice = 120;
    static constexpr double kLeastPane = 60;

    // A pane under the price area: its plot's own height, the room above its plot (its frame
    // line, labels and read-out row), and whether it may be left out whole.
    struct Pane {
        double height = 0;
        double header = 0;
        bool mayLeave = false;
    };

    double price = 0;
    // Each pane's plot height, whole pixels; 0 for a pane left out (its header with it).
    std::vector<double> panes;

    // Shares `height` (the price area, the panes and their headers) out.
    static PaneHeights share(double height, std::span<const Pane> panes);
};

// The K-line chart's rows in a view `viewHeight` px high. At full height the price area runs
// from y 20 to H - 255, the volume pane's plot is 90 px from H - 235 and the indicator pane's
// 100 px from H - 125, each under a 20 px band for its labels and the read-out; the frame's
// bottom line is at H - 20, the cursor's time below it.
struct KLineHeights {
    static constexpr double kPriceTop = 20;
    static constexpr double kBand = 20;    // above each lower pane's plot
    static constexpr double kBottom = 25;  // under the indicator pane's plot
    static constexpr double kVolume = 90;
    static constexpr double kIndicator = 100;

    double priceBottom = 0;
    double volumeTop = 0;
    double volumeHeight = 0;  // 0: the volume pane gave way
    double indicatorTop = 0;
    double indicatorHeight = 0;

    bool volumeShown() const { return volumeHeight > 0; }
    // The frame line over the indicator pane's band (under the price area when the volume
    // pane gave way).
    double indicatorBand() const { return indicatorTop - kBand; }

    static KLineHeights of(double viewHeight);
};

// The intraday and tick charts' rows in a chart `height` px high: the price box from y 20 to
// H - 220 and the volume box from H - 215 to H - 15 at full height.
struct DayChartHeights {
    static constexpr double kPriceTop = 20;
    static constexpr double kGap = 5;      // between the price and the volume box
    static constexpr double kBottom = 15;  // under the volume box: the time axis
    static constexpr double kVolume = 200;

    double priceBottom = 0;
    double volumeTop = 0;
    double volumeBottom = 0;

    static DayChartHeights of(double height);
};

}  // namespace nuvela
