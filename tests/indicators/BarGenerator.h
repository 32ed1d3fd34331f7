#pragma once
// Deterministic bar series for the indicator tests and benchmarks: the same seed gives the
// same bars on every machine (own generator, integer arithmetic only).
#include <cstdint>
#include <vector>

#include "indicators/compute/IndicatorBar.h"

namespace nuvela {

class BarGenerator {
public:
    explicit BarGenerator(uint64_t seed) : state(seed) {}

    // One-minute futures bars around 3500 points with 0, 1 or 2 implied decimals: a random
    // walk with gaps, wicks, a few flat bars (open = high = low = close) and some bars
    // without volume.
    std::vector<IndicatorBar> futures(int32_t count, int32_t decimals);

    // Weekly bars of an index quoted around 1.4e9 implied units, with wide weekly ranges:
    // every price fits in 32 bits, while sums of a handful of prices, true ranges or
    // squared deviations do not.
    std::vector<IndicatorBar> weeklyIndex(int32_t count);

    // Bars that never move: open = high = low = close = price.
    static std::vector<IndicatorBar> flat(int32_t count, int64_t price);

private:
    uint64_t next();
    // Uniform in [low, high] (a slight modulo bias does not matter here).
    int64_t between(int64_t low, int64_t high);

    uint64_t state;
};

}  // namespace nuvela
