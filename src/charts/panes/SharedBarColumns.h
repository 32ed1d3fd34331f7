#pragma once
// The chart's bars as columns, built once per data change for all its panes. Each pane
// hands over its own copy of the bars after a change; the first pane to do so brings the
// columns up to date and the others find them so already. GUI thread only.
#include "indicators/compute/BarColumns.h"
#include "indicators/compute/IndicatorBar.h"

#include <cstdint>
#include <span>

namespace nuvela {

class SharedBarColumns {
public:
    // Forgets the columns (a new history follows).
    void reset() { columns_.assign({}); }
    // Brings the columns to these bars; `from` is the first bar that may have changed.
    const BarColumns& follow(std::span<const IndicatorBar> bars, int32_t from);
    const BarColumns& columns() const { return columns_; }
    int32_t rebuilds() const { return rebuilds_; }

private:
    bool matches(std::span<const IndicatorBar> bars) const;

    BarColumns columns_;
    int32_t rebuilds_ = 0;  // how often the columns changed, for tests
};

}  // namespace nuvela
