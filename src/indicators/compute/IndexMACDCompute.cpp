#include "indicators/compute/IndexMACDCompute.h"

#include <algorithm>
#include <array>

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexMACDCompute::IndexMACDCompute(kline_index_params params)
    : IndicatorCompute(params, {"diff=", "dea=", "macd="},
                       LabelGrid{6, 1, 2, LabelGrid::Kind::AroundZero}),
      steps(stepsFor(params))
{
}

std::optional<IndexMACDCompute::Steps> IndexMACDCompute::stepsFor(const kline_index_params& params)
{
    const auto shortStep = WeightedMeanStep::ema(params.param0);
    const auto longStep = WeightedMeanStep::ema(params.param1);
    const auto signalStep = WeightedMeanStep::ema(params.param2);
    if (!shortStep || !longStep || !signalStep)
        return std::nullopt;
    return Steps{*shortStep, *longStep, *signalStep};
}

std::string IndexMACDCompute::getIndexName() const
{
    const kline_index_params& p = getIndexParams();
    return "MACD(" + std::to_string(p.param0) + "," + std::to_string(p.param1) + ","
           + std::to_string(p.param2) + ")";
}

ValueRange IndexMACDCompute::valueRange(std::span<const IndicatorBar>, int32_t first,
                                        int32_t last) const
{
    return symmetricRange(allSeries(), first, last);
}

void IndexMACDCompute::recompute(const BarColumns& bars, int32_t from)
{
    if (steps) {
        recomputeInOnePass(bars, from, steps->shortStep, steps->longStep, steps->signalStep);
        return;
    }
    const kline_index_params& p = getIndexParams();
    // Periods whose averages are no weighted means: every line again, the averages in
    // scratch series that go when the pass is done.
    const int32_t n = bars.count();
    NSIntArray shortAverage;
    NSIntArray longAverage;
    extendEMA(bars.close(), n, p.param0, shortAverage, 0);
    extendEMA(bars.close(), n, p.param1, longAverage, 0);
    NSIntArray& diff = line(kDIFF);
    NSIntArray& dea = line(kDEA);
    extendEach(diff, n, 0, [&](int32_t i) {
        return int64_t{shortAverage.getIntAtIndex(i)} - longAverage.getIntAtIndex(i);
    });
    extendEMA(diff, n, p.param2, dea, 0);
    extendEach(line(kMACD), n, 0, [&](int32_t i) {
        return 2 * (int64_t{diff.getIntAtIndex(i)} - dea.getIntAtIndex(i));
    });
}

void IndexMACDCompute::recomputeInOnePass(const BarColumns& bars, int32_t from,
                                          const WeightedMeanStep& shortStep,
                                          const WeightedMeanStep& longStep,
                                          const WeightedMeanStep& signalStep)
{
    // The three averages advance together, so their dependency chains overlap.
    const int32_t n = bars.count();
    std::array<NSIntArray*, 3> series{&line(kDIFF), &line(kDEA), &line(kMACD)};
    const int32_t computed = series[0]->dataCount();
    for (NSIntArray* s : series)
        from = std::min(from, s->dataCount());
    from = std::max(from, 0);
    // The averages of the close are known only as of the last two bars computed: a change
    // further back, or fewer bars, computes every bar again.
    if (from < computed - 1 || n < computed)
        from = 0;
    std::array<Averages, 2> tail = lastAverages;
    if (from == computed - 1 && from > 0)
        tail[1] = tail[0];  // continue from the bar before the replaced one
    // Each average continues from its value before `from`; the first bar seeds them all.
    int64_t fast = from > 0 ? tail[1].fast : 0;
    int64_t slow = from > 0 ? tail[1].slow : 0;
    int64_t signal = from > 0 ? series[1]->getArray()[static_cast<size_t>(from - 1)] : 0;
    std::array<int32_t*, 3> out{};
    for (size_t k = 0; k < series.size(); ++k)
        out[k] = series[k]->rewriteFrom(from, n);
    const int32_t* close = bars.close().getArray().data();
    for (int32_t i = from; i < n; ++i) {
        const size_t at = static_cast<size_t>(i - from);
        const int64_t x = close[i];
        fast = i == 0 ? x : shortStep(x, fast);
        slow = i == 0 ? x : longStep(x, slow);
        const int32_t diff = store32(fast - slow);
        signal = i == 0 ? diff : signalStep(diff, signal);
        tail = {tail[1], Averages{static_cast<int32_t>(fast), static_cast<int32_t>(slow)}};
        out[0][at] = diff;
        out[1][at] = static_cast<int32_t>(signal);
        out[2][at] = store32(2 * (int64_t{diff} - signal));
    }
    lastAverages = tail;
}

}  // namespace nuvela
