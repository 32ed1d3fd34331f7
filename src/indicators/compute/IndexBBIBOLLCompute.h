#pragma once
// BBIBOLL: the bull-and-bear index of the fixed periods 3, 6, 12 and 24 with bands param1
// standard deviations (over param0 bars of the index) above and below it.
#include "indicators/compute/IndexBBICompute.h"
#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexBBIBOLLCompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kBBI, kUPR, kDWN };
    static constexpr kline_index_params kDefaultParams{10, 3, 0, 0};
    static constexpr std::array<int32_t, 4> kBBIPeriods{3, 6, 12, 24};

    explicit IndexBBIBOLLCompute(kline_index_params params = kDefaultParams);

    int32_t firstDefinedBar(int32_t line) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;

    IndexBBICompute::Averages averages;
    NSIntArray deviation;
};

}  // namespace nuvela
