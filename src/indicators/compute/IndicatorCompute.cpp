#include "indicators/compute/IndicatorCompute.h"

#include <algorithm>

namespace nuvela {

IndicatorCompute::IndicatorCompute(kline_index_params params, std::vector<std::string> lineLabels,
                                   LabelGrid labelGrid)
    : m_param(params), lines(lineLabels.size()), labels(std::move(lineLabels)), grid(labelGrid)
{
}

void IndicatorCompute::calcuIndexValue(std::span<const IndicatorBar> bars)
{
    recomputeFrom(bars, 0);
}

void IndicatorCompute::addData(std::span<const IndicatorBar> bars, int32_t oldCount)
{
    recomputeFrom(bars, oldCount);
}

void IndicatorCompute::updateLastData(std::span<const IndicatorBar> bars)
{
    recomputeFrom(bars, barCount(bars) - 1);
}

void IndicatorCompute::recomputeFrom(std::span<const IndicatorBar> bars, int32_t from)
{
    // Values exist only for the bars computed before; anything past them is computed now.
    from = std::clamp(from, 0, std::min(computedCount, barCount(bars)));
    recompute(bars, from);
    computedCount = barCount(bars);
}

ValueRange IndicatorCompute::valueRange(std::span<const IndicatorBar>, int32_t first,
                                        int32_t last) const
{
    return linesRange(lines, first, last);
}

std::vector<int64_t> IndicatorCompute::labelValues(const ValueRange& range, bool hasRecords) const
{
    return nuvela::labelValues(grid, range, hasRecords);
}

void IndicatorCompute::extendField(std::span<const IndicatorBar> bars,
                                   int64_t IndicatorBar::*field, NSIntArray& out, int32_t from)
{
    extendEach(out, barCount(bars), from, [&](int32_t i) { return bars[i].*field; });
}

}  // namespace nuvela
