/*
 * Scales one moving average of the close by two fixed factors into an upper and a lower line. The
 * average is a member extended first in recompute, because both lines read it bar by bar.
 */
#include "indicators/compute/IndexENVCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexENVCompute::IndexENVCompute(kline_index_params params)
    : IndicatorCompute(params, {"UPPER=", "LOWER="}, LabelGrid{5, 0, 4})
{
}

int32_t IndexENVCompute::upper(int32_t mean)
{
    // A mean of 2155 gives 2284 here (from 2284.3) and 2025 in lower (from 2025.7).
    return truncToInt32(mean * 1.06);
}

int32_t IndexENVCompute::lower(int32_t mean)
{
    return truncToInt32(mean * 0.94);
}

void IndexENVCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    extendMA(bars.close(), n, getIndexParams().param0, average, from);
    extendEach(line(kUPPER), n, from, [&](int32_t i) { return upper(average.getIntAtIndex(i)); });
    extendEach(line(kLOWER), n, from, [&](int32_t i) { return lower(average.getIntAtIndex(i)); });
}

int32_t IndexENVCompute::firstDefinedBar(int32_t) const
{
    // Both lines scale the average of param0 closes.
    return averageDefinedFrom(0, getIndexParams().param0);
}

}  // namespace nuvela
