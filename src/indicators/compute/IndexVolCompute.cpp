/*
 * Finds the largest volume in the visible window and scales column heights against it.
 */
#include "indicators/compute/IndexVolCompute.h"

#include <algorithm>

namespace nuvela {

IndexVolCompute::IndexVolCompute() : IndicatorCompute({}, {}, LabelGrid{6, 1, 5}) {}

ValueRange IndexVolCompute::valueRange(std::span<const IndicatorBar> bars, int32_t first,
                                       int32_t last) const
{
    int64_t maximum = 0;
    // Clamping both ends keeps the loop inside the records; an empty window leaves the maximum at
    // 0.
    first = std::max(first, 0);
    last = std::min(last, barCount(bars));
    for (int32_t i = first; i < last; ++i)
        maximum = std::max(maximum, bars[i].acceptVol);
    return {maximum, 0};
}

float IndexVolCompute::columnHeight(int64_t volume, int64_t maximum, float cy)
{
    if (maximum <= 0)
        return 0.0f;
    // A volume of 50 against a maximum of 200 in a pane 80 high gives 20.
    return static_cast<float>(volume) * cy / static_cast<float>(maximum);
}

}  // namespace nuvela
