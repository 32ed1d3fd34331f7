/*
 * Subtracts one moving average of the close from another and then averages that difference. The
 * two close averages are kept as members, and firstDefinedBar follows the same chain as recompute:
 * closes, DDD, AMA.
 */
#include "indicators/compute/IndexDMACompute.h"

#include <algorithm>
#include <array>

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexDMACompute::IndexDMACompute(kline_index_params params)
    : IndicatorCompute(params, {"DDD=", "AMA="}, LabelGrid{5, 0, 4})
{
}

void IndexDMACompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    const kline_index_params& p = getIndexParams();
    extendMA(bars.close(), n, p.param0, shortAverage, from);
    extendMA(bars.close(), n, p.param1, longAverage, from);
    NSIntArray& ddd = line(kDDD);
    extendEach(ddd, n, from, [&](int32_t i) {
        return int64_t{shortAverage.getIntAtIndex(i)} - longAverage.getIntAtIndex(i);
    });
    // AMA averages DDD itself, so DDD has to be extended up to n before this call.
    extendMA(ddd, n, p.param2, line(kAMA), from);
}

int32_t IndexDMACompute::firstDefinedBar(int32_t line) const
{
    // DDD needs both averages; AMA averages param2 values of DDD.
    const kline_index_params& p = getIndexParams();
    // Taking the larger period keeps this right even when param0 is longer than param1.
    const int32_t ddd = averageDefinedFrom(0, std::max(p.param0, p.param1));
    return line == kDDD ? ddd : averageDefinedFrom(ddd, p.param2);
}

}  // namespace nuvela
