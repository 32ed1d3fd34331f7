#pragma once
// PBX: six cascading lines, each the mean of the exponential average of the close over a
// period a and the simple averages over 2a and 4a bars, for the fixed periods 4, 6, 9, 13,
// 18 and 24. Missing simple averages count as 0 at the start of the series.
#include <array>

#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexPBXCompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kST1, kST2, kMID1, kMID2, kLONE1, kLONE2 };
    static constexpr std::array<int32_t, 6> kPeriods{4, 6, 9, 13, 18, 24};

    IndexPBXCompute();

    int32_t firstDefinedBar(int32_t line) const override;

private:
    struct Blend {
        NSIntArray exponential;
        NSIntArray doublePeriod;
        NSIntArray quadruplePeriod;
    };

    void recompute(const BarColumns& bars, int32_t from) override;

    std::array<Blend, 6> blends;
};

}  // namespace nuvela
