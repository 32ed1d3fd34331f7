#pragma once
// Series into and lines out of the indicator computations, for the indicator tests.
#include "indicators/compute/IndicatorCompute.h"
#include "indicators/compute/NSIntArray.h"

#include <cstdint>
#include <vector>

namespace nuvela::indicator_test {

inline NSIntArray seriesOf(const std::vector<int32_t>& values) {
    NSIntArray series;
    series.addKLines(values.data(), static_cast<int32_t>(values.size()));
    return series;
}

// Every line an indicator computed, in its order.
inline std::vector<std::vector<int32_t>> linesOf(const IndicatorCompute& indicator) {
    std::vector<std::vector<int32_t>> lines;
    for (int32_t k = 0; k < indicator.seriesCount(); ++k) lines.push_back(indicator.series(k).getArray());
    return lines;
}

}  // namespace nuvela::indicator_test
