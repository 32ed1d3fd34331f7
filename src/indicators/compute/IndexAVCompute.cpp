#include "indicators/compute/IndexAVCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexAVCompute::IndexAVCompute(kline_index_params params)
    : IndicatorCompute(params, {"MAH=", "MAC=", "MAL="}, LabelGrid{5, 0, 4})
{
}

void IndexAVCompute::recompute(std::span<const IndicatorBar> bars, int32_t from)
{
    const int32_t n = barCount(bars);
    const int32_t period = getIndexParams().param0;
    extendField(bars, &IndicatorBar::highPrice, highs, from);
    extendField(bars, &IndicatorBar::closePrice, closes, from);
    extendField(bars, &IndicatorBar::lowPrice, lows, from);
    extendMA(highs, n, period, line(kMAH), from);
    extendMA(closes, n, period, line(kMAC), from);
    extendMA(lows, n, period, line(kMAL), from);
}

}  // namespace nuvela
