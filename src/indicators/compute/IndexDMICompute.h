#pragma once
// DMI, directional movement: PDI and MDI, the up and down moves summed over the last param0
// bars as a percentage of the true range summed over the same bars; ADX, the moving average
// of DX over param1 bars; ADXR, the mean of ADX and ADX param1 bars back. The sums are
// plain N-bar sums (shorter at the start), 64-bit.
#include <vector>

#include "indicators/compute/IndicatorCompute.h"

namespace nuvela {

class IndexDMICompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kPDI, kMDI, kADX, kADXR };
    static constexpr kline_index_params kDefaultParams{14, 6, 0, 0};

    explicit IndexDMICompute(kline_index_params params = kDefaultParams);

    // trunc(moveSum * 100.0 / trueRangeSum). A window without any true range (every bar
    // flat at the previous close) has no direction: 0.
    static int32_t directionalIndicator(int64_t moveSum, int64_t trueRangeSum);
    // DX = trunc(|pdi - mdi| * 100.0 / (pdi + mdi)), 0 when pdi + mdi is 0.
    static int32_t directionalIndex(int32_t pdi, int32_t mdi);

    int32_t firstDefinedBar(int32_t line) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;
    void extendMoves(const BarColumns& bars, int32_t n, int32_t from);

    NSIntArray previousHighs;
    NSIntArray previousLows;
    NSIntArray previousCloses;
    // Per bar: high - low, |high - previous close|, |low - previous close|, the larger of
    // the first two, the true range, and the up and down moves that count.
    std::vector<int32_t> barRange;
    std::vector<int32_t> highGap;
    std::vector<int32_t> lowGap;
    std::vector<int32_t> partialRange;
    std::vector<int32_t> trueRange;
    std::vector<int32_t> plusMove;
    std::vector<int32_t> minusMove;
    std::vector<int64_t> trueRangeSum;
    std::vector<int64_t> plusSum;
    std::vector<int64_t> minusSum;
    NSIntArray dx;
    NSIntArray laggedAdx;
};

}  // namespace nuvela
