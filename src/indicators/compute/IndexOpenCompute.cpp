/*
 * Scales the pane to the opening prices of the visible bars alone, so their highs and lows do not
 * widen it.
 */
#include "indicators/compute/IndexOpenCompute.h"

namespace nuvela {

IndexOpenCompute::IndexOpenCompute() : IndicatorCompute({}, {}, LabelGrid{5, 0, 4}) {}

ValueRange IndexOpenCompute::valueRange(std::span<const IndicatorBar> bars, int32_t first,
                                        int32_t last) const
{
    return fieldsRange(bars, first, last, {&IndicatorBar::openPrice});
}

}  // namespace nuvela
