/*
 * Feeds bars to the panes in consecutive slices, the last possibly shorter; an empty span calls no
 * pane, and null panes are skipped.
 */
#include "charts/kline/KLinePane.h"

#include <algorithm>

namespace nuvela {

void appendToPanes(const KLinePanes& panes, std::span<const _tKLine> bars) {
    for (std::size_t at = 0; at < bars.size(); at += kHistoryPart) {
        const std::span<const _tKLine> part = bars.subspan(at, std::min(kHistoryPart, bars.size() - at));
        for (KLinePane* pane : {panes.price, panes.indicator, panes.volume}) {
            if (pane) pane->addData(part);
        }
    }
}

}  // namespace nuvela
