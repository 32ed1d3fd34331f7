#pragma once
// BBI, the bull-and-bear index: the mean of four moving averages of the close
// (param0 .. param3 bars).
#include <array>

#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexBBICompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kBBI };
    static constexpr kline_index_params kDefaultParams{3, 6, 12, 24};

    // The four averages behind a BBI line, kept between updates.
    struct Averages {
        std::array<NSIntArray, 4> series;
    };

    explicit IndexBBICompute(kline_index_params params = kDefaultParams);

    // BBI[i] = (MA1[i] + MA2[i] + MA3[i] + MA4[i]) / 4 over the closes, from `from` on.
    static void extendBBI(const NSIntArray& closes, int32_t n, const std::array<int32_t, 4>& periods,
                          Averages& averages, NSIntArray& bbi, int32_t from);

    int32_t firstDefinedBar(int32_t line) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;

    Averages averages;
};

}  // namespace nuvela
