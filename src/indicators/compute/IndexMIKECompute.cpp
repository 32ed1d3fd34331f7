/*
 * Derives six price levels per bar in two stages: helper series for the typical price and the
 * window's extremes come first, then each line combines them bar by bar. The helpers persist
 * between calls, so an appended or replaced bar extends them from the same index as the lines.
 */
#include "indicators/compute/IndexMIKECompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexMIKECompute::IndexMIKECompute(kline_index_params params)
    : IndicatorCompute(params, {"WR=", "MR=", "SR=", "WS=", "MS=", "SS="}, LabelGrid{5, 0, 4})
{
}

void IndexMIKECompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    const int32_t period = getIndexParams().param0;
    // The first term is widened to 64 bits so that the sum of three prices cannot overflow before
    // the division.
    extendEach(typical, n, from, [&](int32_t i) {
        return (int64_t{bars.high().getIntAtIndex(i)} + bars.low().getIntAtIndex(i) + bars.close().getIntAtIndex(i))
               / 3;
    });
    extendLLV(bars.low(), n, period, lowest, from);
    extendHHV(bars.high(), n, period, highest, from);
    const auto typ = [&](int32_t i) { return int64_t{typical.getIntAtIndex(i)}; };
    const auto hv = [&](int32_t i) { return int64_t{highest.getIntAtIndex(i)}; };
    const auto lv = [&](int32_t i) { return int64_t{lowest.getIntAtIndex(i)}; };
    // With typical 105, highest 120 and lowest 90, the resistances are 120, 135 and 150 and the
    // supports 90, 75 and 60.
    extendEach(line(kWR), n, from, [&](int32_t i) { return 2 * typ(i) - lv(i); });
    extendEach(line(kMR), n, from, [&](int32_t i) { return typ(i) + hv(i) - lv(i); });
    extendEach(line(kSR), n, from, [&](int32_t i) { return 2 * hv(i) - lv(i); });
    extendEach(line(kWS), n, from, [&](int32_t i) { return 2 * typ(i) - hv(i); });
    extendEach(line(kMS), n, from, [&](int32_t i) { return typ(i) - hv(i) + lv(i); });
    extendEach(line(kSS), n, from, [&](int32_t i) { return 2 * lv(i) - hv(i); });
}

}  // namespace nuvela
