/*
 * Fills each line straight from the closes with its own period and tells the scale where that
 * line's first full window ends. The lines do not depend on one another.
 */
#include "indicators/compute/IndexMKLCompute.h"

#include <algorithm>
#include <array>

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexMKLCompute::IndexMKLCompute(kline_index_params params)
    : IndicatorCompute(params, {"MA5=", "MA10=", "MA20=", "MA30="}, LabelGrid{6, 0, 5})
{
}

void IndexMKLCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    const kline_index_params& p = getIndexParams();
    // The read-out labels are fixed text and do not follow the parameters.
    extendMA(bars.close(), n, p.param0, line(kMA5), from);
    extendMA(bars.close(), n, p.param1, line(kMA10), from);
    extendMA(bars.close(), n, p.param2, line(kMA20), from);
    extendMA(bars.close(), n, p.param3, line(kMA30), from);
}

int32_t IndexMKLCompute::firstDefinedBar(int32_t line) const
{
    // Line k is the average of the k-th parameter's closes.
    const kline_index_params& p = getIndexParams();
    const std::array<int32_t, 4> periods{p.param0, p.param1, p.param2, p.param3};
    // A period of 5 gives 0 + 5 - 1 = 4, the fifth bar. A line outside 0 to 3 makes at() throw.
    return averageDefinedFrom(0, periods.at(static_cast<size_t>(line)));
}

}  // namespace nuvela
