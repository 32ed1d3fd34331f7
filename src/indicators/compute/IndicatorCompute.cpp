/*
 * Funnels full, appended and replaced-bar updates into one path that picks the first bar to
 * compute and hands it to the derived class. Calls that pass records first bring the indicator's
 * own columns up to date and then follow the same path. The count of bars already computed limits
 * how much earlier work is reused.
 */
#include "indicators/compute/IndicatorCompute.h"

#include <algorithm>

namespace nuvela {

// The lines are sized before the labels are moved from, which relies on the members' declaration
// order.
IndicatorCompute::IndicatorCompute(kline_index_params params, std::vector<std::string> lineLabels,
                                   LabelGrid labelGrid)
    : m_param(params), lines(lineLabels.size()), labels(std::move(lineLabels)), grid(labelGrid)
{
}

void IndicatorCompute::calcuIndexValue(const BarColumns& bars)
{
    recomputeFrom(bars, 0);
}

void IndicatorCompute::addData(const BarColumns& bars, int32_t oldCount)
{
    recomputeFrom(bars, oldCount);
}

void IndicatorCompute::updateLastData(const BarColumns& bars)
{
    // With no bars this passes -1, which recomputeFrom clamps to 0.
    recomputeFrom(bars, bars.count() - 1);
}

void IndicatorCompute::calcuIndexValue(std::span<const IndicatorBar> bars)
{
    ownColumns.assign(bars);
    calcuIndexValue(ownColumns);
}

void IndicatorCompute::addData(std::span<const IndicatorBar> bars, int32_t oldCount)
{
    // The columns must be current before the lines are extended, because recompute reads only the
    // columns.
    ownColumns.update(bars, oldCount);
    addData(ownColumns, oldCount);
}

void IndicatorCompute::updateLastData(std::span<const IndicatorBar> bars)
{
    ownColumns.update(bars, barCount(bars) - 1);
    updateLastData(ownColumns);
}

void IndicatorCompute::recomputeFrom(const BarColumns& bars, int32_t from)
{
    // Values exist only for the bars computed before; anything past them is computed now.
    from = std::clamp(from, 0, std::min(computedCount, bars.count()));
    // A live bar extends every line by one: ask for all their ends at once.
    for (const NSIntArray& series : lines)
        series.prefetchEnd();
    recompute(bars, from);
    // Set only after recompute, so the next call can trust values below this count. If 100 bars
    // are computed and addData passes 120, work resumes at 100.
    computedCount = bars.count();
}

int32_t IndicatorCompute::firstDefinedBar(int32_t) const
{
    return 0;
}

std::vector<int32_t> IndicatorCompute::firstDefinedBars() const
{
    std::vector<int32_t> bars;
    for (int32_t k = 0; k < seriesCount(); ++k)
        bars.push_back(firstDefinedBar(k));
    return bars;
}

ValueRange IndicatorCompute::valueRange(std::span<const IndicatorBar>, int32_t first,
                                        int32_t last) const
{
    return linesRange(lines, first, last, firstDefinedBars());
}

std::vector<int64_t> IndicatorCompute::labelValues(const ValueRange& range, bool hasRecords) const
{
    // The qualified name reaches the free function; unqualified, the member would hide it.
    return nuvela::labelValues(grid, range, hasRecords);
}

}  // namespace nuvela
