#pragma once
// MDI: a pane that carries the directional-movement parameters and four lines but computes
// nothing into them: its lines stay empty, its range stays unset and every value label
// reads 0. Its read-out shows the bare labels "DDD=" and "AMA=".
#include <array>
#include <string_view>

#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexMDICompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kPDI, kMDI, kADX, kADXR };
    static constexpr kline_index_params kDefaultParams{14, 6, 1, 0};
    static constexpr std::array<std::string_view, 2> kReadOutLabels{"DDD=", "AMA="};

    explicit IndexMDICompute(kline_index_params params = kDefaultParams);

    ValueRange valueRange(std::span<const IndicatorBar> bars, int32_t first,
                          int32_t last) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;
};

}  // namespace nuvela
