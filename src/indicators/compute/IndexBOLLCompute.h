#pragma once
// BOLL, Bollinger bands: the moving average of the close over param0 bars with bands param2
// standard deviations above and below it (param1 is carried but not used).
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexBOLLCompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kMID, kTOP, kBUTTON };
    static constexpr kline_index_params kDefaultParams{26, 26, 2, 0};

    explicit IndexBOLLCompute(kline_index_params params = kDefaultParams);

    int32_t firstDefinedBar(int32_t line) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;
};

}  // namespace nuvela
