#include "indicators/compute/IndexCDPCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexCDPCompute::IndexCDPCompute()
    : IndicatorCompute({}, {"AH=", "AL=", "NH=", "NL="}, LabelGrid{5, 0, 4})
{
}

void IndexCDPCompute::recompute(std::span<const IndicatorBar> bars, int32_t from)
{
    const int32_t n = barCount(bars);
    extendField(bars, &IndicatorBar::highPrice, highs, from);
    extendField(bars, &IndicatorBar::lowPrice, lows, from);
    extendField(bars, &IndicatorBar::closePrice, closes, from);
    // The first bar stands in for its own previous bar.
    extendREF(highs, n, 1, previousHighs, from);
    extendREF(lows, n, 1, previousLows, from);
    extendEach(pivots, n, from, [&](int32_t i) {
        return (int64_t{highs.getIntAtIndex(i)} + lows.getIntAtIndex(i) + closes.getIntAtIndex(i))
               / 3;
    });
    const auto range = [&](int32_t i) {
        return int64_t{store32(int64_t{previousHighs.getIntAtIndex(i)} - previousLows.getIntAtIndex(i))};
    };
    extendEach(line(kAH), n, from, [&](int32_t i) { return pivots.getIntAtIndex(i) + range(i); });
    extendEach(line(kAL), n, from, [&](int32_t i) { return pivots.getIntAtIndex(i) - range(i); });
    extendEach(line(kNH), n, from, [&](int32_t i) {
        return 2 * int64_t{pivots.getIntAtIndex(i)} - lows.getIntAtIndex(i);
    });
    extendEach(line(kNL), n, from, [&](int32_t i) {
        return 2 * int64_t{pivots.getIntAtIndex(i)} - highs.getIntAtIndex(i);
    });
}

}  // namespace nuvela
