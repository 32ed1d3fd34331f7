/*
 * Builds a BBI from fixed periods, takes the standard deviation of that line over param0 bars, and
 * sets a band on each side of it. The order in recompute matters: the deviation reads the BBI just
 * extended, and the bands read both.
 */
#include "indicators/compute/IndexBBIBOLLCompute.h"

#include <algorithm>
#include <array>

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexBBIBOLLCompute::IndexBBIBOLLCompute(kline_index_params params)
    : IndicatorCompute(params, {"BBI=", "UPR=", "DWN="}, LabelGrid{5, 0, 4})
{
}

void IndexBBIBOLLCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    const kline_index_params& p = getIndexParams();
    NSIntArray& bbi = line(kBBI);
    IndexBBICompute::extendBBI(bars.close(), n, kBBIPeriods, averages, bbi, from);
    extendSTD(bbi, n, p.param0, deviation, from);
    // The 64-bit width makes both products below 64-bit. With param1 = 3, a BBI of 2000 and a
    // deviation of 10 give bands at 2030 and 1970.
    const int64_t width = p.param1;
    extendEach(line(kUPR), n, from, [&](int32_t i) {
        return bbi.getIntAtIndex(i) + width * deviation.getIntAtIndex(i);
    });
    extendEach(line(kDWN), n, from, [&](int32_t i) {
        return bbi.getIntAtIndex(i) - width * deviation.getIntAtIndex(i);
    });
}

int32_t IndexBBIBOLLCompute::firstDefinedBar(int32_t line) const
{
    // BBI once its longest average has a value; the bands once param0 BBI values exist.
    const int32_t bbi = averageDefinedFrom(0, *std::max_element(kBBIPeriods.begin(), kBBIPeriods.end()));
    return line == kBBI ? bbi : averageDefinedFrom(bbi, getIndexParams().param0);
}

}  // namespace nuvela
