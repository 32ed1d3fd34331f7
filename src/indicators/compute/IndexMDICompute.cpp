/*
 * Clears its four lines on every recompute instead of filling them, so the pane has labels and a
 * grid but no values to scale.
 */
#include "indicators/compute/IndexMDICompute.h"

namespace nuvela {

IndexMDICompute::IndexMDICompute(kline_index_params params)
    : IndicatorCompute(params, {"PDI=", "MDI=", "ADX=", "ADXR="},
                       LabelGrid{5, 0, 4, LabelGrid::Kind::Zero})
{
}

ValueRange IndexMDICompute::valueRange(std::span<const IndicatorBar>, int32_t, int32_t) const
{
    return kUnsetRange;
}

void IndexMDICompute::recompute(const BarColumns&, int32_t)
{
    for (int32_t k = 0; k < seriesCount(); ++k)
        line(k).clean();
}

}  // namespace nuvela
