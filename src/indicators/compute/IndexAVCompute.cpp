/*
 * Fills three lines with moving averages of the highs, closes and lows. One period, param0, serves
 * all three, so they share a first defined bar, and recompute passes the same `from` to each so
 * that they advance together.
 */
#include "indicators/compute/IndexAVCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexAVCompute::IndexAVCompute(kline_index_params params)
    : IndicatorCompute(params, {"MAH=", "MAC=", "MAL="}, LabelGrid{5, 0, 4})
{
}

void IndexAVCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    const int32_t period = getIndexParams().param0;
    extendMA(bars.high(), n, period, line(kMAH), from);
    extendMA(bars.close(), n, period, line(kMAC), from);
    extendMA(bars.low(), n, period, line(kMAL), from);
}

int32_t IndexAVCompute::firstDefinedBar(int32_t) const
{
    // Every line is an average of param0 bars.
    return averageDefinedFrom(0, getIndexParams().param0);
}

}  // namespace nuvela
