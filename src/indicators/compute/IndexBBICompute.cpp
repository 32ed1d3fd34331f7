/*
 * Extends four moving averages of the close and stores their mean as a single line. The work sits
 * in the static extendBBI, which writes only to series its caller passes in; recompute hands it
 * this object's averages and param0 to param3, while BBIBOLL calls it with its own storage and
 * fixed periods.
 */
#include "indicators/compute/IndexBBICompute.h"

#include <algorithm>
#include <array>

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexBBICompute::IndexBBICompute(kline_index_params params)
    : IndicatorCompute(params, {"BBI="}, LabelGrid{5, 0, 4})
{
}

void IndexBBICompute::extendBBI(const NSIntArray& closes, int32_t n,
                                const std::array<int32_t, 4>& periods, Averages& averages,
                                NSIntArray& bbi, int32_t from)
{
    for (size_t k = 0; k < periods.size(); ++k)
        extendMA(closes, n, periods[k], averages.series[k], from);
    const auto& a = averages.series;
    extendEach(bbi, n, from, [&](int32_t i) {
        // Widening the first operand makes the whole chain add in 64 bits. The division then drops
        // the fraction: averages of 10, 11, 11 and 11 sum to 43 and give 10.
        const int64_t sum = int64_t{a[0].getIntAtIndex(i)} + a[1].getIntAtIndex(i)
                            + a[2].getIntAtIndex(i) + a[3].getIntAtIndex(i);
        return sum / 4;
    });
}

void IndexBBICompute::recompute(const BarColumns& bars, int32_t from)
{
    const kline_index_params& p = getIndexParams();
    extendBBI(bars.close(), bars.count(), {p.param0, p.param1, p.param2, p.param3}, averages,
              line(kBBI), from);
}

int32_t IndexBBICompute::firstDefinedBar(int32_t) const
{
    // The mean of four averages has a value once the longest of them has.
    const kline_index_params& p = getIndexParams();
    return averageDefinedFrom(0, std::max({p.param0, p.param1, p.param2, p.param3}));
}

}  // namespace nuvela
