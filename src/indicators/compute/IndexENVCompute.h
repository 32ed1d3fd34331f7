#pragma once
// ENV, the envelope: 6 % above and below the moving average of the close over param0 bars.
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexENVCompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kUPPER, kLOWER };
    static constexpr kline_index_params kDefaultParams{14, 0, 0, 0};

    explicit IndexENVCompute(kline_index_params params = kDefaultParams);

    // mean * 1.06 and mean * 0.94 in double precision, truncated toward zero (so an average
    // of 2150 has its lower band at 2020: 0.94 * 2150 lies just below 2021).
    static int32_t upper(int32_t mean);
    static int32_t lower(int32_t mean);

    int32_t firstDefinedBar(int32_t line) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;

    NSIntArray average;
};

}  // namespace nuvela
