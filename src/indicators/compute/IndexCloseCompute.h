#pragma once
// Close: the pane draws the records' closes themselves, so there is nothing to compute; the
// value scale comes from the visible closes.
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexCloseCompute final : public IndicatorCompute {
public:
    IndexCloseCompute();

    ValueRange valueRange(std::span<const IndicatorBar> bars, int32_t first,
                          int32_t last) const override;

private:
    void recompute(const BarColumns&, int32_t) override {}
};

}  // namespace nuvela
