#pragma once
// Vol: the volume of each bar as a column on the pane's bottom edge. Nothing is computed
// per bar; the scale runs from 0 to the largest visible volume, in 64 bits, and the labels
// are 64-bit too. A window whose volumes are all 0 has maximum 0 and draws no columns.
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexVolCompute final : public IndicatorCompute {
public:
    IndexVolCompute();

    std::string getIndexName() const override { return "VOL"; }
    // {largest volume of the bars [first, last), 0}.
    ValueRange valueRange(std::span<const IndicatorBar> bars, int32_t first,
                          int32_t last) const override;

    // Height of a column in a pane cy high: volume * cy / maximum in single precision;
    // 0 when the maximum is not above 0 (no columns are drawn then).
    static float columnHeight(int64_t volume, int64_t maximum, float cy);

private:
    void recompute(const BarColumns&, int32_t) override {}
};

}  // namespace nuvela
