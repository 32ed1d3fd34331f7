#pragma once
// DMA: DDD, the difference of the moving averages of the close over param0 and param1
// bars, and AMA, the moving average of DDD over param2 bars.
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexDMACompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kDDD, kAMA };
    static constexpr kline_index_params kDefaultParams{10, 50, 10, 0};

    explicit IndexDMACompute(kline_index_params params = kDefaultParams);

    int32_t firstDefinedBar(int32_t line) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;

    NSIntArray shortAverage;
    NSIntArray longAverage;
};

}  // namespace nuvela
