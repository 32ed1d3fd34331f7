#include "indicators/compute/IndexMKLCompute.h"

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
    extendMA(bars.close(), n, p.param0, line(kMA5), from);
    extendMA(bars.close(), n, p.param1, line(kMA10), from);
    extendMA(bars.close(), n, p.param2, line(kMA20), from);
    extendMA(bars.close(), n, p.param3, line(kMA30), from);
}

}  // namespace nuvela
