#pragma once
// Open: the pane draws the records' opening prices themselves, so there is nothing to
// compute; the value scale comes from the visible opens.
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexOpenCompute final : public IndicatorCompute {
public:
    IndexOpenCompute();

    ValueRange valueRange(std::span<const IndicatorBar> bars, int32_t first,
                          int32_t last) const override;

private:
    void recompute(const BarColumns&, int32_t) override {}
};

}  // namespace nuvela
