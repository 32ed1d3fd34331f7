#include "indicators/compute/IndexBOLLCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexBOLLCompute::IndexBOLLCompute(kline_index_params params)
    : IndicatorCompute(params, {"MID=", "TOP=", "BUTTON="}, LabelGrid{5, 0, 4})
{
}

void IndexBOLLCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    const kline_index_params& p = getIndexParams();
    NSIntArray& mid = line(kMID);
    extendMA(bars.close(), n, p.param0, mid, from);
    extendSTD(bars.close(), n, p.param0, deviation, from);
    const int64_t width = p.param2;
    extendEach(line(kTOP), n, from, [&](int32_t i) {
        return mid.getIntAtIndex(i) + width * deviation.getIntAtIndex(i);
    });
    extendEach(line(kBUTTON), n, from, [&](int32_t i) {
        return mid.getIntAtIndex(i) - width * deviation.getIntAtIndex(i);
    });
}

}  // namespace nuvela
