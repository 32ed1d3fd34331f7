#include "charts/panes/SharedBarColumns.h"

#include <algorithm>

namespace nuvela {

bool SharedBarColumns::matches(std::span<const IndicatorBar> bars) const {
    const auto n = static_cast<int32_t>(bars.size());
    if (columns_.count() != n) return false;
    if (n == 0) return true;
    const IndicatorBar& last = bars.back();
    const int32_t i = n - 1;
    return columns_.open().getIntAtIndex(i) == static_cast<int32_t>(last.openPrice) &&
           columns_.high().getIntAtIndex(i) == static_cast<int32_t>(last.highPrice) &&
           columns_.low().getIntAtIndex(i) == static_cast<int32_t>(last.lowPrice) &&
           columns_.close().getIntAtIndex(i) == static_cast<int32_t>(last.closePrice) &&
           columns_.volume()[static_cast<size_t>(i)] == last.acceptVol;
}

const BarColumns& SharedBarColumns::follow(std::span<const IndicatorBar> bars, int32_t from) {
    if (!matches(bars)) {
        columns_.update(bars, std::clamp(from, 0, columns_.count()));
        ++rebuilds_;
    }
    return columns_;
}

}  // namespace nuvela
