/*
 * Compares each close with three moving averages and stores the relative deviations as three
 * lines. recompute extends an average before the line that reads it, and period() supplies the
 * same period to both the averages and the first defined bars.
 */
#include "indicators/compute/IndexBIASCompute.h"

#include <algorithm>

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexBIASCompute::IndexBIASCompute(kline_index_params params)
    : IndicatorCompute(params, {"BIAS1=", "BIAS2=", "BIAS3="},
                       LabelGrid{6, 1, 2, LabelGrid::Kind::AroundZero})
{
}

ValueRange IndexBIASCompute::valueRange(std::span<const IndicatorBar>, int32_t first,
                                        int32_t last) const
{
    return symmetricRange(allSeries(), first, last, firstDefinedBars());
}

int32_t IndexBIASCompute::bias(int32_t close, int32_t mean)
{
    if (mean == 0)
        return 0;
    const int64_t difference = int64_t{close} - mean;
    // A close of 2010 over a mean of 2000 gives 10 * 10000 / 2000 = 50, which reads 0.50 %.
    return truncToInt32(static_cast<double>(difference) * 10000.0 / mean);
}

int32_t IndexBIASCompute::lineStart(int32_t period, int32_t start, int32_t end)
{
    // Period 24 gives 24 in the window [10, 100), but 19 in [10, 20), where the last bar is the
    // limit. An empty window yields end - 1, which lies before start.
    return std::min(std::max(start, period), end - 1);
}

int32_t IndexBIASCompute::period(int32_t line) const
{
    const kline_index_params& p = getIndexParams();
    const std::array<int32_t, 3> periods{p.param0, p.param1, p.param2};
    // at() throws std::out_of_range for a line outside 0 .. 2; a negative one becomes a huge index
    // and throws too.
    return periods.at(static_cast<size_t>(line));
}

void IndexBIASCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    for (int32_t k = 0; k < 3; ++k) {
        NSIntArray& mean = averages[static_cast<size_t>(k)];
        extendMA(bars.close(), n, period(k), mean, from);
        // The first value is the average itself (0 unless the period is 1).
        extendEach(line(k), n, from, [&](int32_t i) {
            return i == 0 ? mean.getIntAtIndex(0) : bias(bars.close().getIntAtIndex(i), mean.getIntAtIndex(i));
        });
    }
}

int32_t IndexBIASCompute::firstDefinedBar(int32_t line) const
{
    // Each line compares the close with its average.
    return averageDefinedFrom(0, period(line));
}

}  // namespace nuvela
