#pragma once
// KLNA: the bars themselves as candlesticks on the indicator pane's own price scale. There
// is nothing to compute; the scale comes from the visible highs and lows, and prices map to
// pixels in 64-bit integers so that any span of prices maps without overflow.
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexKLNACompute final : public IndicatorCompute {
public:
    IndexKLNACompute();

    ValueRange valueRange(std::span<const IndicatorBar> bars, int32_t first,
                          int32_t last) const override;

    // Whole pixels above the pane bottom of a price: ((price - min) * cy) / (max - min),
    // truncated toward zero, with max and min those of valueRange and cy the pane height
    // in whole pixels.
    static int64_t pixelsAboveBottom(int64_t price, const ValueRange& range, int32_t cy);

private:
    void recompute(const BarColumns&, int32_t) override {}
};

}  // namespace nuvela
