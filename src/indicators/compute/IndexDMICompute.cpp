/*
 * Turns bars into directional movement lines through a chain of per-bar series. recompute shifts
 * closes, highs and lows by one bar, extendMoves derives the true range and the counted moves from
 * them, and window sums of those give PDI and MDI. Their relative spread is then averaged into
 * ADX, and ADX is averaged with its own lagged copy. Each stage reads the one before it at the
 * same indexes, so the order is fixed.
 */
#include "indicators/compute/IndexDMICompute.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexDMICompute::IndexDMICompute(kline_index_params params)
    : IndicatorCompute(params, {"PDI=", "MDI=", "ADX=", "ADXR="}, LabelGrid{6, 0, 5})
{
}

int32_t IndexDMICompute::directionalIndicator(int64_t moveSum, int64_t trueRangeSum)
{
    if (trueRangeSum == 0)
        return 0;
    // Moves of 30 against a true range of 120 give 25.
    return truncToInt32(static_cast<double>(moveSum) * 100.0 / static_cast<double>(trueRangeSum));
}

int32_t IndexDMICompute::directionalIndex(int32_t pdi, int32_t mdi)
{
    const int64_t sum = int64_t{pdi} + mdi;
    if (sum == 0)
        return 0;
    const int64_t spread = std::llabs(int64_t{pdi} - mdi);
    // A PDI of 25 and an MDI of 15 give 10 * 100 / 40 = 25.
    return truncToInt32(static_cast<double>(spread) * 100.0 / static_cast<double>(sum));
}

void IndexDMICompute::extendMoves(const BarColumns& bars, int32_t n, int32_t from)
{
    // resize keeps the entries before `from`, which the loop does not write again. It must also
    // come before the spans below are taken, since growing a vector can move its storage.
    for (auto* v : {&barRange, &highGap, &lowGap, &partialRange, &trueRange, &plusMove, &minusMove})
        v->resize(static_cast<size_t>(n));
    for (int32_t i = from; i < n; ++i) {
        const int64_t high = bars.high().getIntAtIndex(i);
        const int64_t low = bars.low().getIntAtIndex(i);
        const int64_t previousClose = previousCloses.getIntAtIndex(i);
        barRange[i] = store32(high - low);
        highGap[i] = store32(std::llabs(high - previousClose));
        lowGap[i] = store32(std::llabs(low - previousClose));
        // An outside bar has both moves positive and only the larger counts: a high up by 5 and a
        // low down by 1 give plusMove 5 and minusMove 0.
        const int32_t up = store32(high - previousHighs.getIntAtIndex(i));
        const int32_t down = store32(previousLows.getIntAtIndex(i) - low);
        // Equal moves, and an inside bar whose moves are both negative, count for neither.
        plusMove[i] = up > 0 && up > down ? up : 0;
        minusMove[i] = down > 0 && down > up ? down : 0;
    }
    // The spans begin at `from`, so the count passed with them is n - from; `from` must not exceed
    // n.
    const auto tail = [from](std::vector<int32_t>& v) { return std::span<int32_t>(v).subspan(from); };
    // The true range is the largest of three values, found in two steps. For a high of 105, a low
    // of 101 and a previous close of 98 the candidates are 4, 7 and 3: the first step gives 7 and
    // the second keeps it.
    MAX2(tail(barRange), tail(highGap), n - from, tail(partialRange));
    MAX2(tail(partialRange), tail(lowGap), n - from, tail(trueRange));
}

void IndexDMICompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    const int32_t window = getIndexParams().param0;
    const int32_t smoothing = getIndexParams().param1;
    extendREF(bars.close(), n, 1, previousCloses, from);
    extendREF(bars.high(), n, 1, previousHighs, from);
    extendREF(bars.low(), n, 1, previousLows, from);
    extendMoves(bars, n, from);

    // The window sums are 64-bit vectors rather than NSIntArray, and are sized here before
    // extendSUM fills them.
    for (auto* v : {&trueRangeSum, &plusSum, &minusSum})
        v->resize(static_cast<size_t>(n));
    extendSUM(trueRange, n, window, trueRangeSum, from);
    extendSUM(plusMove, n, window, plusSum, from);
    extendSUM(minusMove, n, window, minusSum, from);

    NSIntArray& pdi = line(kPDI);
    NSIntArray& mdi = line(kMDI);
    extendEach(pdi, n, from, [&](int32_t i) { return directionalIndicator(plusSum[i], trueRangeSum[i]); });
    extendEach(mdi, n, from, [&](int32_t i) { return directionalIndicator(minusSum[i], trueRangeSum[i]); });
    extendEach(dx, n, from, [&](int32_t i) {
        return directionalIndex(pdi.getIntAtIndex(i), mdi.getIntAtIndex(i));
    });
    NSIntArray& adx = line(kADX);
    extendMA(dx, n, smoothing, adx, from);
    // The lag equals the smoothing period and is taken from ADX, so ADX must already be extended.
    extendREF(adx, n, smoothing, laggedAdx, from);
    extendEach(line(kADXR), n, from, [&](int32_t i) {
        return (int64_t{adx.getIntAtIndex(i)} + laggedAdx.getIntAtIndex(i)) / 2;
    });
}

int32_t IndexDMICompute::firstDefinedBar(int32_t line) const
{
    // PDI and MDI are defined from the first bar (their sums start as running totals).
    // ADX averages param1 DX values; ADXR also takes ADX param1 bars back, which has a
    // value only param1 bars after ADX has.
    const int32_t smoothing = getIndexParams().param1;
    const int32_t adx = averageDefinedFrom(0, smoothing);
    if (line == kADX)
        return adx;
    // The max keeps a negative param1 from placing ADXR before ADX.
    if (line == kADXR)
        return adx + std::max(smoothing, 0);
    return 0;
}

}  // namespace nuvela
