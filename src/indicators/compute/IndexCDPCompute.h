#pragma once
// CDP, pivot levels: the typical price of each bar with levels one previous-bar range
// above and below it (AH, AL) and the near high and low (NH, NL). The range PT comes from
// the previous bar while the typical price is the bar's own: the bars are mixed on purpose.
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexCDPCompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kAH, kAL, kNH, kNL };

    IndexCDPCompute();

private:
    void recompute(const BarColumns& bars, int32_t from) override;

    NSIntArray previousHighs;
    NSIntArray previousLows;
    NSIntArray pivots;
};

}  // namespace nuvela
