/*
 * Settles the plots under a chart first and gives the price area the remainder. The K-line and day
 * chart layouts take their fixed margins off the height, let the shared routine divide the rest,
 * then stack the results downwards from the top margin. Plot heights come back by position, so the
 * order of the pane list matters.
 */
#include "charts/record/PaneHeights.h"

#include <algorithm>
#include <cmath>

namespace nuvela {

PaneHeights PaneHeights::share(double height, std::span<const Pane> panes) {
    std::vector<bool> kept(panes.size(), true);
    for (;;) {
        double own = 0, headers = 0;
        for (std::size_t i = 0; i < panes.size(); ++i) {
            if (!kept[i]) continue;
            own += panes[i].height;
            headers += panes[i].header;
        }
        const double room = height - headers;  // the price area and the plots
        PaneHeights result;
        result.panes.assign(panes.size(), 0);
        const auto withPlots = [&](auto plotOf) {
            double plots = 0;
            for (std::size_t i = 0; i < panes.size(); ++i) {
                if (!kept[i]) continue;
                result.panes[i] = plotOf(panes[i]);
                plots += result.panes[i];
            }
            result.price = std::max(0.0, room - plots);
            return result;
        };
        // The second test also covers having no pane left, and keeps a zero divisor out of the
        // division below.
        if (room - own >= kUsablePrice || own <= 0) return withPlots([](const Pane& p) { return p.height; });
        // The panes shrink in proportion so that the price area keeps its usable height.
        const double shared = room - kUsablePrice;
        // A K-line view 360 high leaves 275 for price and plots; the 155 beyond the usable price
        // becomes 73 and 81, and rounding down hands the spare pixel to the price area, 121.
        const auto shrunk = [&](const Pane& p) { return std::floor(shared * p.height / own); };
        bool legible = true;
        for (std::size_t i = 0; i < panes.size(); ++i) legible = legible && (!kept[i] || shrunk(panes[i]) >= kLeastPane);
        if (legible) return withPlots(shrunk);
        // Too short for that: the first pane that may leave goes, and the rest share again.
        std::size_t leaving = 0;
        while (leaving < panes.size() && !(kept[leaving] && panes[leaving].mayLeave)) ++leaving;
        if (leaving < panes.size()) {
            // The next round counts neither this pane's plot nor its header. A K-line view 320
            // high would shrink the volume plot to 54, so it leaves, and the indicator then keeps
            // its full 100.
            kept[leaving] = false;
            continue;
        }
        return withPlots([](const Pane& p) { return std::min(p.height, kLeastPane); });
    }
}

KLineHeights KLineHeights::of(double viewHeight) {
    const PaneHeights::Pane panes[] = {{kVolume, kBand, true}, {kIndicator, kBand, false}};
    const PaneHeights shared = PaneHeights::share(viewHeight - kPriceTop - kBottom, panes);
    KLineHeights rows;
    rows.priceBottom = kPriceTop + shared.price;
    rows.volumeTop = rows.priceBottom + kBand;
    rows.volumeHeight = shared.panes[0];
    const double band = rows.volumeShown() ? rows.volumeTop + rows.volumeHeight : rows.priceBottom;
    rows.indicatorTop = band + kBand;
    rows.indicatorHeight = shared.panes[1];
    return rows;
}

DayChartHeights DayChartHeights::of(double height) {
    const PaneHeights::Pane volume[] = {{kVolume, kGap, false}};
    const PaneHeights shared = PaneHeights::share(height - kPriceTop - kBottom, volume);
    DayChartHeights rows;
    rows.priceBottom = kPriceTop + shared.price;
    rows.volumeTop = rows.priceBottom + kGap;
    rows.volumeBottom = rows.volumeTop + shared.panes[0];
    return rows;
}

}  // namespace nuvela
