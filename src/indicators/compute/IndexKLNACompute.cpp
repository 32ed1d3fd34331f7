#include "indicators/compute/IndexKLNACompute.h"

namespace nuvela {

IndexKLNACompute::IndexKLNACompute() : IndicatorCompute({}, {}, LabelGrid{5, 0, 4}) {}

ValueRange IndexKLNACompute::valueRange(std::span<const IndicatorBar> bars, int32_t first,
                                        int32_t last) const
{
    return fieldsRange(bars, first, last, {&IndicatorBar::highPrice, &IndicatorBar::lowPrice});
}

int64_t IndexKLNACompute::pixelsAboveBottom(int64_t price, const ValueRange& range, int32_t cy)
{
    // The range is the pane's 32-bit pair; its span is taken as a 32-bit value as well.
    const int64_t minimum = store32(range.minValue);
    const int64_t span = store32(range.maxValue - range.minValue);
    if (span == 0)
        return 0;
    return (price - minimum) * cy / span;
}

}  // namespace nuvela
