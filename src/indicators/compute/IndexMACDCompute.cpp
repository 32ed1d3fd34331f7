#include "indicators/compute/IndexMACDCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexMACDCompute::IndexMACDCompute(kline_index_params params)
    : IndicatorCompute(params, {"diff=", "dea=", "macd="},
                       LabelGrid{6, 1, 2, LabelGrid::Kind::AroundZero})
{
}

std::string IndexMACDCompute::getIndexName() const
{
    const kline_index_params& p = getIndexParams();
    return "MACD(" + std::to_string(p.param0) + "," + std::to_string(p.param1) + ","
           + std::to_string(p.param2) + ")";
}

ValueRange IndexMACDCompute::valueRange(std::span<const IndicatorBar>, int32_t first,
                                        int32_t last) const
{
    return symmetricRange(allSeries(), first, last);
}

void IndexMACDCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    const kline_index_params& p = getIndexParams();
    extendEMA(bars.close(), n, p.param0, shortAverage, from);
    extendEMA(bars.close(), n, p.param1, longAverage, from);
    NSIntArray& diff = line(kDIFF);
    NSIntArray& dea = line(kDEA);
    extendEach(diff, n, from, [&](int32_t i) {
        return int64_t{shortAverage.getIntAtIndex(i)} - longAverage.getIntAtIndex(i);
    });
    extendEMA(diff, n, p.param2, dea, from);
    extendEach(line(kMACD), n, from, [&](int32_t i) {
        return 2 * (int64_t{diff.getIntAtIndex(i)} - dea.getIntAtIndex(i));
    });
}

}  // namespace nuvela
