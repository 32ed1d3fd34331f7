/*
 * Computes no series: recompute is empty, and valueRange reads the closePrice field of the records
 * it is given.
 */
#include "indicators/compute/IndexCloseCompute.h"

namespace nuvela {

IndexCloseCompute::IndexCloseCompute() : IndicatorCompute({}, {}, LabelGrid{5, 0, 4}) {}

ValueRange IndexCloseCompute::valueRange(std::span<const IndicatorBar> bars, int32_t first,
                                         int32_t last) const
{
    return fieldsRange(bars, first, last, {&IndicatorBar::closePrice});
}

}  // namespace nuvela
