#include "charts/panes/SharedBarColumns.h"

#include <algorithm>

namespace nuvela {

IndicatorBar toIndicatorBar(const _tKLine& bar) {
    return {bar.time,    bar.openPrice, bar.highPrice,   bar.lowPrice, bar.closePrice,
            bar.holdVol, bar.acceptVol, bar.acceptMoney, bar.avPrice};
}

namespace {

bool sameBar(const IndicatorBar& held, const _tKLine& bar) {
    return held.time == bar.time && held.openPrice == bar.openPrice && held.highPrice == bar.highPrice &&
           held.lowPrice == bar.lowPrice && held.closePrice == bar.closePrice && held.holdVol == bar.holdVol &&
           held.acceptVol == bar.acceptVol && held.acceptMoney == bar.acceptMoney && held.avPrice == bar.avPrice;
}

}  // namespace

void SharedBarColumns::reset() {
    bars_.clear();
    columns_.assign({});
}

bool SharedBarColumns::holdsAt(int32_t index, std::span<const _tKLine> bars) const {
    if (index < 0 || static_cast<std::size_t>(index) + bars.size() != bars_.size()) return false;
    // Panes are told the same bars in turn: the ends decide.
    return bars.empty() || (sameBar(bars_[static_cast<std::size_t>(index)], bars.front()) &&
                            sameBar(bars_.back(), bars.back()));
}

int32_t SharedBarColumns::append(int32_t held, std::span<const _tKLine> bars) {
    held = std::clamp(held, 0, size());
    if (holdsAt(held, bars)) return size();
    // The columns follow these bars next: their ends are asked for now, while the bars go in.
    columns_.prefetchEnd();
    bars_.prefetchEnd();
    // This pane is the first to hear of the bars (or its bars part from the others'):
    // the bars after its own go, and these follow.
    bars_.resize(static_cast<std::size_t>(held));
    bars_.makeRoom(bars.size());
    for (const _tKLine& bar : bars) bars_.push_back(toIndicatorBar(bar));
    return size();
}

void SharedBarColumns::replaceLast(int32_t held, const _tKLine& bar) {
    if (held <= 0 || held > size()) return;
    IndicatorBar& last = bars_[static_cast<std::size_t>(held - 1)];
    if (!sameBar(last, bar)) last = toIndicatorBar(bar);
}


bool SharedBarColumns::columnsMatch(std::span<const IndicatorBar> bars) const {
    const auto n = static_cast<int32_t>(bars.size());
    if (columns_.count() != n) return false;
    if (n == 0) return true;
    const IndicatorBar& last = bars.back();
    const int32_t i = n - 1;
    return columns_.open().getIntAtIndex(i) == static_cast<int32_t>(last.openPrice) &&
           columns_.high().getIntAtIndex(i) == static_cast<int32_t>(last.highPrice) &&
           columns_.low().getIntAtIndex(i) == static_cast<int32_t>(last.lowPrice) &&
           columns_.close().getIntAtIndex(i) == static_cast<int32_t>(last.closePrice);
}

const BarColumns& SharedBarColumns::follow(int32_t held, int32_t from) {
    const std::span<const IndicatorBar> bars = this->bars(held);
    if (!columnsMatch(bars)) {
        columns_.update(bars, std::clamp(from, 0, columns_.count()));
        ++rebuilds_;
    }
    return columns_;
}

}  // namespace nuvela
