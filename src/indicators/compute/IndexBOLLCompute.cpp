#include "indicators/compute/IndexBOLLCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexBOLLCompute::IndexBOLLCompute(kline_index_params params)
    : IndicatorCompute(params, {"MID=", "TOP=", "BUTTON="}, LabelGrid{5, 0, 4})
{
}

void IndexBOLLCompute::recompute(std::span<const IndicatorBar> bars, int32_t from)
{
    const int32_t n = barCount(bars);
    const kline_index_params& p = getIndexParams();
    extendField(bars, &IndicatorBar::closePrice, closes, from);
    NSIntArray& mid = line(kMID);
    extendMA(closes, n, p.param0, mid, from);
    extendSTD(closes, n, p.param0, deviation, from);
    const int64_t width = p.param2;
    extendEach(line(kTOP), n, from, [&](int32_t i) {
        return mid.getIntAtIndex(i) + width * deviation.getIntAtIndex(i);
    });
    extendEach(line(kBUTTON), n, from, [&](int32_t i) {
        return mid.getIntAtIndex(i) - width * deviation.getIntAtIndex(i);
    });
}

}  // namespace nuvela
