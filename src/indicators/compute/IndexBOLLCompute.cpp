#include "indicators/compute/IndexBOLLCompute.h"

#include <algorithm>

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
    extendMAandSTD(bars.close(), n, p.param0, mid, deviation, from);
    // Both bands in one pass from where either ends.
    NSIntArray& top = line(kTOP);
    NSIntArray& bottom = line(kBUTTON);
    from = std::min({from, top.dataCount(), bottom.dataCount()});
    int32_t* upper = top.rewriteFrom(from, n);
    int32_t* lower = bottom.rewriteFrom(from, n);
    const int32_t* middle = mid.getArray().data();
    const int32_t* width = deviation.getArray().data();
    const int64_t times = p.param2;
    for (int32_t i = from; i < n; ++i) {
        upper[i - from] = store32(middle[i] + times * width[i]);
        lower[i - from] = store32(middle[i] - times * width[i]);
    }
}

}  // namespace nuvela
