/*
 * Hands the closes to extendBands, which fills the middle line and both bands in one call, with
 * param0 as the period and param2 as the band width. All three lines therefore share one first
 * defined bar.
 */
#include "indicators/compute/IndexBOLLCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexBOLLCompute::IndexBOLLCompute(kline_index_params params)
    : IndicatorCompute(params, {"MID=", "TOP=", "BUTTON="}, LabelGrid{5, 0, 4})
{
}

void IndexBOLLCompute::recompute(const BarColumns& bars, int32_t from)
{
    const kline_index_params& p = getIndexParams();
    extendBands(bars.close(), bars.count(), p.param0, p.param2, line(kMID), line(kTOP),
                line(kBUTTON), from);
}

int32_t IndexBOLLCompute::firstDefinedBar(int32_t) const
{
    // The middle line and the deviation both take param0 closes.
    return averageDefinedFrom(0, getIndexParams().param0);
}

}  // namespace nuvela
