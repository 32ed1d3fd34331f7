/*
 * Locates each close within the recent high-low window and smooths that percentage twice, into K
 * and then D, with J extrapolated from the two. recompute always extends the window highs and lows
 * first, then takes one of two paths: a single pass when both smoothing steps exist, or a chain of
 * separately stored series otherwise. Both paths use rsv() for the percentage.
 */
#include "indicators/compute/IndexKDJCompute.h"

#include <algorithm>
#include <array>

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexKDJCompute::IndexKDJCompute(kline_index_params params)
    : IndicatorCompute(params, {"K=", "D=", "J="}, LabelGrid{5, 1, 4})
{
}

std::string IndexKDJCompute::getIndexName() const
{
    const kline_index_params& p = getIndexParams();
    return "KDJ(" + std::to_string(p.param0) + "," + std::to_string(p.param1) + ","
           + std::to_string(p.param2) + ")";
}

int32_t IndexKDJCompute::rsv(int32_t close, int32_t highest, int32_t lowest)
{
    // A flat window has zero width, so it must be caught before the division.
    if (highest == lowest)
        return 0;
    // Single precision throughout: it truncates a few values below the exact percentage
    // (53 of 100 gives 52), and the lines are defined by that.
    const float above = static_cast<float>(int64_t{close} - lowest);
    const float width = static_cast<float>(int64_t{highest} - lowest);
    const float quotient = above / width;
    const float percent = quotient * 100.0f;
    return truncToInt32(percent);
}

void IndexKDJCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    const kline_index_params& p = getIndexParams();
    extendHHV(bars.high(), n, p.param0, highest, from);
    extendLLV(bars.low(), n, p.param0, lowest, from);
    const auto kStep = WeightedMeanStep::sma(p.param1, 1);
    const auto dStep = WeightedMeanStep::sma(p.param2, 1);
    // Both steps must exist for the single pass; if either is empty, the general path below
    // handles both smoothings.
    if (kStep && dStep) {
        smoothInOnePass(bars, from, *kStep, *dStep);
        return;
    }
    extendEach(rsvs, n, from, [&](int32_t i) {
        return rsv(bars.close().getIntAtIndex(i), highest.getIntAtIndex(i), lowest.getIntAtIndex(i));
    });
    NSIntArray& k = line(kK);
    NSIntArray& d = line(kD);
    extendSMA(rsvs, n, p.param1, 1, k, from);
    extendSMA(k, n, p.param2, 1, d, from);
    extendEach(line(kJ), n, from, [&](int32_t i) {
        // J can leave 0 .. 100: K = 90 and D = 60 give 270 - 120 = 150.
        return 3 * int64_t{k.getIntAtIndex(i)} - 2 * int64_t{d.getIntAtIndex(i)};
    });
}

void IndexKDJCompute::smoothInOnePass(const BarColumns& bars, int32_t from,
                                      const WeightedMeanStep& kStep, const WeightedMeanStep& dStep)
{
    // RSV is used where it is computed: only K and D carry over to the next bar.
    const int32_t n = bars.count();
    std::array<NSIntArray*, 3> series{&line(kK), &line(kD), &line(kJ)};
    // If any of the three lines holds fewer values than `from`, the pass starts at the end of the
    // shortest, so no gap is left and the K and D values read below exist.
    for (NSIntArray* s : series)
        from = std::min(from, s->dataCount());
    from = std::max(from, 0);
    // K and D continue from their values before `from`; the first bar seeds both.
    int64_t k = from > 0 ? series[0]->getArray()[static_cast<size_t>(from - 1)] : 0;
    int64_t d = from > 0 ? series[1]->getArray()[static_cast<size_t>(from - 1)] : 0;
    std::array<int32_t*, 3> out{};
    // The carried K and D are read above, before the lines are opened for rewriting. Each pointer
    // in out stands for bar `from`, which is why the loop writes at i - from while it reads the
    // inputs at i.
    for (size_t s = 0; s < series.size(); ++s)
        out[s] = series[s]->rewriteFrom(from, n);
    const int32_t* close = bars.close().getArray().data();
    const int32_t* high = highest.getArray().data();
    const int32_t* low = lowest.getArray().data();
    for (int32_t i = from; i < n; ++i) {
        const size_t at = static_cast<size_t>(i - from);
        const int32_t value = rsv(close[i], high[i], low[i]);
        // K is updated before D because D smooths the new K. On bar 0 there is nothing to carry,
        // so K takes the RSV and D takes K, which makes J equal to them as well.
        k = i == 0 ? value : kStep(value, k);
        d = i == 0 ? k : dStep(k, d);
        out[0][at] = static_cast<int32_t>(k);
        out[1][at] = static_cast<int32_t>(d);
        out[2][at] = store32(3 * k - 2 * d);
    }
}

}  // namespace nuvela
