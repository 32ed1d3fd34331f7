#pragma once
// MACD: DIFF, the difference of the exponential averages of the close over param0 and
// param1 bars; DEA, the exponential average of DIFF over param2 bars; and the histogram
// MACD = 2 * (DIFF - DEA). Every line starts at 0 on the first bar. The scale is symmetric
// about the zero line in the middle of the pane.
#include "indicators/compute/IndicatorCompute.h"
#include "indicators/compute/SeriesFormulas.h"

#include <array>
#include <optional>

namespace nuvela {

class IndexMACDCompute final : public IndicatorCompute {
public:
    enum Line : int32_t { kDIFF, kDEA, kMACD };
    static constexpr kline_index_params kDefaultParams{12, 26, 9, 0};

    explicit IndexMACDCompute(kline_index_params params = kDefaultParams);

    std::string getIndexName() const override;
    ValueRange valueRange(std::span<const IndicatorBar> bars, int32_t first,
                          int32_t last) const override;

private:
    void recompute(const BarColumns& bars, int32_t from) override;
    // Every line in a single pass over the closes, for periods whose averages are weighted
    // means (the usual ones).
    void recomputeInOnePass(const BarColumns& bars, int32_t from,
                            const WeightedMeanStep& shortStep, const WeightedMeanStep& longStep,
                            const WeightedMeanStep& signalStep);

    // The two averages of the close are no lines of the pane: only their values as of the
    // last two bars computed are kept, enough to continue after an appended or replaced
    // newest bar. They are kept as 32-bit values, as a continued average always took them.
    struct Averages {
        int32_t fast = 0;
        int32_t slow = 0;
    };
    std::array<Averages, 2> lastAverages{};  // as of the bars count - 2 and count - 1

    // The steps of the short, long and signal averages, made once for the parameters (a
    // live bar would otherwise set up three divisions again); none when one of the periods
    // makes no weighted mean.
    struct Steps {
        WeightedMeanStep shortStep;
        WeightedMeanStep longStep;
        WeightedMeanStep signalStep;
    };
    static std::optional<Steps> stepsFor(const kline_index_params& params);
    std::optional<Steps> steps;
};

}  // namespace nuvela
