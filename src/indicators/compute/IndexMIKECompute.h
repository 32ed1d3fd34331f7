#pragma once
// MIKE: three resistances (WR, MR, SR) and three supports (WS, MS, SS) around the typical
// price (high + low + close) / 3, from the highest high and lowest low of the last param0
// bars (fewer at the start of the series; no zero warm-up).
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexMIKECompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kWR, kMR, kSR, kWS, kMS, kSS };
    static constexpr kline_index_params kDefaultParams{12, 0, 0, 0};

    explicit IndexMIKECompute(kline_index_params params = kDefaultParams);

private:
    void recompute(const BarColumns& bars, int32_t from) override;

    NSIntArray typical;
    NSIntArray highest;
    NSIntArray lowest;
};

}  // namespace nuvela
