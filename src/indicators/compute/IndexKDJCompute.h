#pragma once
// KDJ, the stochastic oscillator: RSV, the position of the close within the highest high
// and lowest low of the last param0 bars in percent, smoothed into K (weight 1 of param1)
// and D (weight 1 of param2 over K); J = 3K - 2D. No warm-up: every line starts at RSV[0].
#include "indicators/compute/IndicatorCompute.h"
#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

class IndexKDJCompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kK, kD, kJ };
    static constexpr kline_index_params kDefaultParams{9, 3, 3, 0};

    explicit IndexKDJCompute(kline_index_params params = kDefaultParams);

    std::string getIndexName() const override;

    // ((close - lowest) / (highest - lowest)) * 100 in single precision, truncated; 0 when
    // the window is flat. Not clamped: a close outside the window leaves 0 .. 100.
    static int32_t rsv(int32_t close, int32_t highest, int32_t lowest);

private:
    void recompute(const BarColumns& bars, int32_t from) override;
    // RSV, K, D and J in a single pass, for smoothing periods whose averages are weighted
    // means (the usual ones).
    void smoothInOnePass(const BarColumns& bars, int32_t from, const WeightedMeanStep& kStep,
                         const WeightedMeanStep& dStep);

    NSIntArray highest;
    NSIntArray lowest;
    NSIntArray rsvs;  // kept by the general path only
};

}  // namespace nuvela
