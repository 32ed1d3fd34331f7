#pragma once
// AV: moving averages of the highs, closes and lows over param0 bars.
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexAVCompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kMAH, kMAC, kMAL };
    static constexpr kline_index_params kDefaultParams{10, 0, 0, 0};

    explicit IndexAVCompute(kline_index_params params = kDefaultParams);

    int32_t firstDefinedBar(int32_t line) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;

};

}  // namespace nuvela
