#pragma once
// BIAS: how far the close stands above or below its moving average over param0, param1 and
// param2 bars, in hundredths of a percent (37 reads 0.37 %): whole percents would truncate
// nearly every futures deviation to 0. Its scale is symmetric about zero, like MACD's, so that
// the labels around the zero line read true values.
#include <array>

#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexBIASCompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kBIAS1, kBIAS2, kBIAS3 };
    static constexpr kline_index_params kDefaultParams{6, 12, 24, 0};

    explicit IndexBIASCompute(kline_index_params params = kDefaultParams);

    ValueRange valueRange(std::span<const IndicatorBar> bars, int32_t first,
                          int32_t last) const override;

    // trunc((close - mean) * 10000.0 / mean); 0 when there is no mean yet (mean 0).
    static int32_t bias(int32_t close, int32_t mean);
    // The first bar a line of the given period is drawn from, in the window [start, end):
    // lines skip the bars whose average does not exist yet.
    static int32_t lineStart(int32_t period, int32_t start, int32_t end);
    int32_t period(int32_t line) const;

    int32_t firstDefinedBar(int32_t line) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;

    std::array<NSIntArray, 3> averages;
};

}  // namespace nuvela
