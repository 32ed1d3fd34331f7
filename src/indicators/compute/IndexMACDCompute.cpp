#include "indicators/compute/IndexMACDCompute.h"

#include <algorithm>
#include <array>

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexMACDCompute::IndexMACDCompute(kline_index_params params)
    : IndicatorCompute(params, {"diff=", "dea=", "macd="},
                       LabelGrid{6, 1, 2, LabelGrid::Kind::AroundZero})
{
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
    const kline_index_params& p = getIndexParams();
    const auto shortStep = WeightedMeanStep::ema(p.param0);
    const auto longStep = WeightedMeanStep::ema(p.param1);
    const auto signalStep = WeightedMeanStep::ema(p.param2);
    if (shortStep && longStep && signalStep) {
        recomputeInOnePass(bars, from, *shortStep, *longStep, *signalStep);
        return;
    }
    const int32_t n = bars.count();
    extendEMA(bars.close(), n, p.param0, shortAverage, from);
    extendEMA(bars.close(), n, p.param1, longAverage, from);
    NSIntArray& diff = line(kDIFF);
    NSIntArray& dea = line(kDEA);
    extendEach(diff, n, from, [&](int32_t i) {
        return int64_t{shortAverage.getIntAtIndex(i)} - longAverage.getIntAtIndex(i);
    });
    extendEMA(diff, n, p.param2, dea, from);
    extendEach(line(kMACD), n, from, [&](int32_t i) {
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
    std::array<NSIntArray*, 5> series{&shortAverage, &longAverage, &line(kDIFF), &line(kDEA),
                                      &line(kMACD)};
    for (NSIntArray* s : series)
        from = std::min(from, s->dataCount());
    from = std::max(from, 0);
    // Each average continues from its value before `from`; the first bar seeds them all.
    const auto before = [from](const NSIntArray* s) -> int64_t {
        return from > 0 ? s->getArray()[static_cast<size_t>(from - 1)] : 0;
    };
    int64_t fast = before(series[0]);
    int64_t slow = before(series[1]);
    int64_t signal = before(series[3]);
    std::array<int32_t*, 5> out{};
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
        out[0][at] = static_cast<int32_t>(fast);
        out[1][at] = static_cast<int32_t>(slow);
        out[2][at] = diff;
        out[3][at] = static_cast<int32_t>(signal);
        out[4][at] = store32(2 * (int64_t{diff} - signal));
    }
}

}  // namespace nuvela
