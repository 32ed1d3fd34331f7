#pragma once
// MKL: four moving averages of the close, over param0 .. param3 bars.
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexMKLCompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kMA5, kMA10, kMA20, kMA30 };
    static constexpr kline_index_params kDefaultParams{5, 10, 20, 30};

    explicit IndexMKLCompute(kline_index_params params = kDefaultParams);

    int32_t firstDefinedBar(int32_t line) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;

};

}  // namespace nuvela
