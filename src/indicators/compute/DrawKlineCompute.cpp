/*
 * Keeps the moving averages drawn over a price chart up to date, and derives volume totals, the
 * visible price range and axis labels. Full, appending and last-bar updates all lead to
 * recomputeFrom, which rewrites each average from the first changed row. The overloads taking bar
 * records refresh ownColumns first, because the averages read their closes from columns. The price
 * range also covers the averages, so they must be brought up to date before it is asked for.
 */
#include "indicators/compute/DrawKlineCompute.h"

#include <algorithm>

#include "indicators/compute/InvariantDivisor.h"
#include "indicators/compute/SeriesMath.h"

namespace nuvela {

void DrawKlineCompute::calcuAverages(const BarColumns& bars)
{
    recomputeFrom(bars, 0);
}

void DrawKlineCompute::addData(const BarColumns& bars, int32_t oldCount)
{
    recomputeFrom(bars, oldCount);
}

void DrawKlineCompute::updateLastData(const BarColumns& bars)
{
    // With no bars this passes -1, which recomputeFrom clamps to 0.
    recomputeFrom(bars, bars.count() - 1);
}

void DrawKlineCompute::calcuAverages(std::span<const IndicatorBar> bars)
{
    ownColumns.assign(bars);
    calcuAverages(ownColumns);
}

void DrawKlineCompute::addData(std::span<const IndicatorBar> bars, int32_t oldCount)
{
    ownColumns.update(bars, oldCount);
    addData(ownColumns, oldCount);
}

void DrawKlineCompute::updateLastData(std::span<const IndicatorBar> bars)
{
    ownColumns.update(bars, static_cast<int32_t>(bars.size()) - 1);
    updateLastData(ownColumns);
}

void DrawKlineCompute::recomputeFrom(const BarColumns& bars, int32_t from)
{
    // Only rows computed earlier may be kept. With computedCount 100, 105 bars and from = 103,
    // work starts at 100, so no gap is left; after a cut to 90 bars it starts at 90 at the latest.
    from = std::clamp(from, 0, std::min(computedCount, bars.count()));
    // A live bar extends every average by one: ask for all their ends at once.
    for (const NSIntArray& average : m_averBuf)
        average.prefetchEnd();
    for (size_t k = 0; k < kOverlays.size(); ++k)
        extendKAverage(bars.close(), kOverlays[k].vc_value, m_averBuf[k], from);
    computedCount = bars.count();
}

const NSIntArray& DrawKlineCompute::averageSeries(int32_t overlay) const
{
    return m_averBuf.at(static_cast<size_t>(overlay));
}

int32_t DrawKlineCompute::getValueAtIndex(int32_t overlay) const
{
    if (overlay < 0 || overlay >= avCount())
        return 0;
    return kOverlays[static_cast<size_t>(overlay)].vc_value;
}

int32_t DrawKlineCompute::getColorAtIndex(int32_t overlay) const
{
    if (overlay < 0 || overlay >= avCount())
        return 0;
    return kOverlays[static_cast<size_t>(overlay)].vc_clrkey;
}

namespace {

// Writes rows from `from` to n - 1, with out[0] standing for row `from`. Rows with fewer than N
// closes behind them repeat the close. For N = 3 and closes 10, 20, 30, 40 the rows are 10, 20, 60
// / 3 = 20 and 90 / 3 = 30.
template <typename Divisor>
void kAverage(const int32_t* close, int32_t n, int32_t N, const Divisor& byN, int32_t* out,
              int32_t from)
{
    int32_t i = from;
    for (; i < std::min(n, N - 1); ++i)
        out[i - from] = close[i];
    if (i >= n)
        return;
    // The first window is summed from the closes themselves, so resuming at any row gives the same
    // values as a full run. Here i is at least N - 1, which keeps j from going below 0.
    int64_t sum = 0;
    for (int32_t j = i - N + 1; j <= i; ++j)
        sum += close[j];
    out[i - from] = store32(byN.divide(sum));
    for (++i; i < n; ++i) {
        // One close enters and one leaves. The widening comes before the subtraction, as the
        // difference of two 32-bit values may not fit in 32 bits.
        sum += int64_t{close[i]} - close[i - N];
        out[i - from] = store32(byN.divide(sum));
    }
}

}  // namespace

void DrawKlineCompute::extendKAverage(const NSIntArray& closes, int32_t N, NSIntArray& output,
                                      int32_t from)
{
    // A period below 2 leaves the output untouched, without even resizing it.
    if (N < 2)
        return;
    const int32_t n = closes.dataCount();
    from = std::clamp(from, 0, std::min(n, output.dataCount()));
    int32_t* out = output.rewriteFrom(from, n);
    // A running 64-bit window sum, divided by the period without a division instruction.
    if (PeriodDivisor::handles(N))
        kAverage(closes.getArray().data(), n, N, PeriodDivisor(N), out, from);
    else
        kAverage(closes.getArray().data(), n, N, InvariantDivisor(N), out, from);
}

// Totals one field over the bars whose time lies in start to end, both inclusive: acceptVol for
// type 0, acceptMoney for 1, holdVol for any other. Times must ascend, since the first bar past
// `end` stops the loop. A result of -1 means that `start` lies before the first bar, so the bars
// do not reach back far enough; no bars at all give 0.
int64_t DrawKlineCompute::getTimeBucketCount(std::span<const IndicatorBar> bars, int32_t type,
                                             int64_t start, int64_t end)
{
    if (bars.empty())
        return 0;
    if (bars.front().time > start)
        return -1;
    int64_t sum = 0;
    for (size_t i = 1; i < bars.size(); ++i) {
        const IndicatorBar& bar = bars[i];
        if (bar.time < start)
            continue;
        if (bar.time > end)
            break;
        sum += type == 0 ? bar.acceptVol : type == 1 ? bar.acceptMoney : bar.holdVol;
    }
    return sum;
}

ValueRange DrawKlineCompute::priceRange(std::span<const IndicatorBar> bars, int32_t start,
                                        int32_t end) const
{
    start = std::max(start, 0);
    end = std::min(end, static_cast<int32_t>(bars.size()));
    // The bars' extremes are compared in 64 bits and kept as 32-bit values, like the
    // averages they are then compared with.
    ValueRange range =
        fieldsExtremes(bars, start, end, {&IndicatorBar::highPrice, &IndicatorBar::lowPrice});
    for (const NSIntArray& average : m_averBuf) {
        for (int32_t i = start; i < end; ++i) {
            const int64_t v = average.getIntAtIndex(i);
            range.maxValue = std::max(range.maxValue, v);
            range.minValue = std::min(range.minValue, v);
        }
    }
    // A flat range of 500 to 500 becomes 500 to 501, so the height is never zero for code that
    // divides by it.
    if (range.maxValue == range.minValue)
        range.maxValue = range.minValue + 1;
    return range;
}

std::vector<int64_t> DrawKlineCompute::priceLabels(const ValueRange& range, bool hasRecords)
{
    std::vector<int64_t> labels;
    // Labels sit at the odd multiples of an eleventh of the range. From 100 to 210 the step is 10
    // and the first labels are 110, 130 and 150; integer division drops any remainder. Without
    // records the count stays the same but each label is 0.
    const int64_t step = (range.maxValue - range.minValue) / 11;
    for (int32_t k = 0; k < kLabelCount; ++k)
        labels.push_back(hasRecords ? range.minValue + step * (2 * k + 1) : 0);
    return labels;
}

}  // namespace nuvela
