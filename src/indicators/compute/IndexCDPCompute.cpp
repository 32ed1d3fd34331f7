/*
 * Derives four price levels per bar from its own pivot and the previous bar's high and low. The
 * shifted highs and lows and the pivots are extended first, because the four line formulas read
 * them at the same index.
 */
#include "indicators/compute/IndexCDPCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexCDPCompute::IndexCDPCompute()
    : IndicatorCompute({}, {"AH=", "AL=", "NH=", "NL="}, LabelGrid{5, 0, 4})
{
}

void IndexCDPCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    // The first bar stands in for its own previous bar.
    extendREF(bars.high(), n, 1, previousHighs, from);
    extendREF(bars.low(), n, 1, previousLows, from);
    extendEach(pivots, n, from, [&](int32_t i) {
        return (int64_t{bars.high().getIntAtIndex(i)} + bars.low().getIntAtIndex(i) + bars.close().getIntAtIndex(i))
               / 3;
    });
    // With a previous bar of 110 to 100 and a current high, low and close of 120, 105 and 114, the
    // range is 10 and the pivot 113: AH 123, AL 103, NH 121, NL 106.
    const auto range = [&](int32_t i) {
        return int64_t{store32(int64_t{previousHighs.getIntAtIndex(i)} - previousLows.getIntAtIndex(i))};
    };
    extendEach(line(kAH), n, from, [&](int32_t i) { return pivots.getIntAtIndex(i) + range(i); });
    extendEach(line(kAL), n, from, [&](int32_t i) { return pivots.getIntAtIndex(i) - range(i); });
    extendEach(line(kNH), n, from, [&](int32_t i) {
        return 2 * int64_t{pivots.getIntAtIndex(i)} - bars.low().getIntAtIndex(i);
    });
    extendEach(line(kNL), n, from, [&](int32_t i) {
        return 2 * int64_t{pivots.getIntAtIndex(i)} - bars.high().getIntAtIndex(i);
    });
}

}  // namespace nuvela
