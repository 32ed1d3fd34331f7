#pragma once
// The chart's bars, held once for all its panes, and the same bars as columns, built once
// per data change. The chart tells each pane of every change in turn (KLineData): the first
// pane to hear of a change applies it here, the others find it applied and only move their
// own count. Each pane keeps just how many of these bars it has taken, so a pane that was
// not yet told of an appended bar does not see it. The bars and the columns are held in
// AppendArrays: a bar appended after a long history copies nothing and faults in no page,
// the first one after the history included. GUI thread only.
#include "indicators/compute/BarColumns.h"
#include "indicators/compute/IndicatorBar.h"
#include "platform/AppendArray.h"
#include "quote/messages/TKLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nuvela {

IndicatorBar toIndicatorBar(const _tKLine& bar);

class SharedBarColumns {
public:
    // Forgets the bars and the columns (a new history follows).
    void reset();
    // A pane that holds the first `held` bars appends `bars`; returns its new count. When
    // another pane has appended the same bars already they are taken as they are.
    int32_t append(int32_t held, std::span<const _tKLine> bars);
    // A pane that holds the first `held` bars (at least one) replaces the last of them.
    void replaceLast(int32_t held, const _tKLine& bar);

    // The first `held` bars, as far as they are still here (panes ask for them per bar).
    std::span<const IndicatorBar> bars(int32_t held) const {
        return std::span<const IndicatorBar>(bars_).first(static_cast<std::size_t>(std::clamp(held, 0, size())));
    }
    int32_t size() const { return static_cast<int32_t>(bars_.size()); }

    // Brings the columns to the first `held` bars; `from` is the first bar that may have
    // changed.
    const BarColumns& follow(int32_t held, int32_t from);
    const BarColumns& columns() const { return columns_; }
    int32_t rebuilds() const { return rebuilds_; }

private:
    bool columnsMatch(std::span<const IndicatorBar> bars) const;
    bool holdsAt(int32_t index, std::span<const _tKLine> bars) const;

    AppendArray<IndicatorBar> bars_;
    BarColumns columns_;
    int32_t rebuilds_ = 0;  // how often the columns changed, for tests
};

}  // namespace nuvela
