/*
 * Computes moving averages, deviations, extremes, shifts and the chart lines built from them in
 * integer arithmetic, as expected values for tests. A kernel such as maKernel supplies a step that
 * yields one result, and fillResults runs that step in ascending index order over the range still
 * to be computed. The extend functions pass base 0 and a start index, while the append functions
 * pass the output's current length as base. The indicator functions copy bar fields into series,
 * combine the kernels with per-index lambdas and return plain vectors; indicatorLines picks one by
 * name.
 */
#include "ReferenceIndicators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>

#include "indicators/compute/IndexBIASCompute.h"
#include "indicators/compute/IndexDMICompute.h"
#include "indicators/compute/IndexENVCompute.h"
#include "indicators/compute/IndexKDJCompute.h"
#include "indicators/compute/SeriesMath.h"

namespace nuvela::reference {
namespace {

// Reads the storage with no bounds check, so it is only for steps whose indexes lie inside the
// input. Values are widened to 64 bits, which lets the steps add and multiply without casts.
struct DirectReads {
    const int32_t* data;
    int64_t operator()(int64_t index) const { return data[index]; }
};

// Yields 0 for an index outside the series. It is called the same way as DirectReads, so one
// generic step lambda serves both.
struct ForgivingReads {
    const NSIntArray* series;
    int64_t operator()(int64_t index) const
    {
        // An index beyond 32 bits would wrap in the cast below and might land on a real element.
        // With i = 5 and N = INT32_MIN a shifted read asks for 2147483653, which becomes -1 and
        // stays out of range.
        if (index < INT32_MIN || index > INT32_MAX)
            index = -1;
        return series->getIntAtIndex(static_cast<int32_t>(index));
    }
};

// Runs step for the indexes from up to n - 1 and stores result i at base + i, leaving the values
// before base + from alone. The ascending order matters, because recurrenceKernel carries state
// from one step to the next. readsAhead says that a step may read past its own index.
template <typename Step>
void fillResults(const NSIntArray& input, int32_t n, NSIntArray& output, int32_t base,
                 int32_t from, Step&& step, bool readsAhead = false)
{
    std::optional<NSIntArray> copy;
    // Truncating and growing output would destroy values still to be read when both names refer to
    // one series, so that case works on a copy.
    if (&input == &output)
        copy = input;
    const NSIntArray& x = copy ? *copy : input;

    // A negative n counts as 0. This has to come first, because std::clamp needs a lower bound
    // that is not above the upper one.
    n = std::max(n, 0);
    from = std::clamp(from, 0, n);
    // Only results that exist can be kept. With 10 present and from = 60, work starts at 10, so no
    // gap is left.
    from = std::min(from, output.dataCount() - base);
    output.truncate(base + from);
    int32_t* results = output.grow(n - from);
    // A backward-looking step at i reads nothing above i, so raw reads are in range while i is
    // below the input's length. For n = 4 over 2 values, indexes 0 and 1 read directly and 2 and 3
    // go through the checked reader. A forward-reading step gets the checked reader throughout.
    const int32_t direct = readsAhead ? from : std::clamp(x.dataCount(), from, n);
    const DirectReads fast{x.getArray().data()};
    for (int32_t i = from; i < direct; ++i)
        results[i - from] = step(fast, i);
    const ForgivingReads forgiving{&x};
    for (int32_t i = direct; i < n; ++i)
        results[i - from] = step(forgiving, i);
}

// Division truncates toward zero: -3 and -4 with N = 2 give -7 / 2 = -3. Indexes before the first
// full window give 0, and so does a negative N.
void maKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
              int32_t from)
{
    if (N == 0)
        N = 1;
    fillResults(input, n, output, base, from, [&](auto x, int32_t i) -> int32_t {
        // N < 0 is tested first, so N - 1 is not evaluated for INT32_MIN, where it would overflow.
        if (N < 0 || i < N - 1)
            return 0;
        int64_t sum = 0;
        for (int32_t j = i - N + 1; j <= i; ++j)
            sum += x(j);
        return store32(sum / N);
    });
}

// Sample deviation in whole numbers: the mean, the quotient by N - 1 and the root are each
// truncated. For 2, 4, 4, 4, 5, 5, 7, 9 with N = 8 the mean is 5, the squares add up to 32, 32 / 7
// gives 4 and the result is 2.
void stdKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
               int32_t from)
{
    fillResults(input, n, output, base, from, [&](auto x, int32_t i) -> int32_t {
        // N = 1 would divide by N - 1 = 0 below, so windows shorter than 2 give 0.
        if (N < 2 || i < N - 1)
            return 0;
        int64_t sum = 0;
        for (int32_t j = i - N + 1; j <= i; ++j)
            sum += x(j);
        const int64_t mean = sum / N;
        // Squares of the deviations, added modulo 2^64.
        uint64_t deviation = 0;
        for (int32_t j = i - N + 1; j <= i; ++j) {
            // d may be negative. Its unsigned conversion still squares to the right value modulo
            // 2^64.
            const int64_t d = x(j) - mean;
            deviation += static_cast<uint64_t>(d) * static_cast<uint64_t>(d);
        }
        const uint64_t q = deviation / static_cast<uint64_t>(int64_t{N} - 1);
        return truncToInt32(std::sqrt(static_cast<double>(q)));
    });
}

// Computes y[0] = x[0] and then y[i] = (a * x[i] + b * y[i - 1]) / d, the form EMA and SMA share.
// d must not be 0; both callers replace the N that would make it so. The carried value is the
// stored, already narrowed one, so a run resumed from a kept result continues exactly like an
// uninterrupted one.
void recurrenceKernel(const NSIntArray& input, int32_t n, int64_t a, int64_t b, int64_t d,
                      NSIntArray& output, int32_t base, int32_t from)
{
    int64_t previous = 0;
    bool started = false;
    fillResults(input, n, output, base, from, [&](auto x, int32_t i) -> int32_t {
        if (i == 0) {
            previous = store32(x(0));
        } else {
            // True only on the first step of a run that begins past index 0. The last kept result
            // then stands in for the value the skipped step would have left.
            if (!started)
                previous = output.getIntAtIndex(base + i - 1);
            previous = store32((a * x(i) + b * previous) / d);
        }
        started = true;
        return static_cast<int32_t>(previous);
    });
}

// With N = 3, the values 100 and 110 give (2 * 110 + 2 * 100) / 4 = 105 at the second index.
void emaKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
               int32_t from)
{
    // N = -1 would make the divisor N + 1 zero. As 1, the weights are 2 and 0 over 2, which
    // returns the input.
    if (N == -1)
        N = 1;
    recurrenceKernel(input, n, 2, int64_t{N} - 1, int64_t{N} + 1, output, base, from);
}

// With N = 3 and M = 1, the values 100 and 110 give (110 + 2 * 100) / 3 = 103 at the second index.
void smaKernel(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output,
               int32_t base, int32_t from)
{
    if (N == 0)
        N = 1;
    recurrenceKernel(input, n, M, int64_t{N} - M, N, output, base, from);
}

// Rescans the window ending at i, starting from x(i) itself. The window is shorter at the start of
// the series: 5, 1, 7, 3 with N = 2 has the maxima 5, 5, 7, 7. For N of 0 or below the loop does
// not run and the input comes back.
template <typename Better>
void extremeKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output,
                   int32_t base, int32_t from, Better better)
{
    fillResults(input, n, output, base, from, [&](auto x, int32_t i) -> int32_t {
        int64_t v = x(i);
        // The subtraction is done in 64 bits so that N = INT32_MIN does not overflow.
        for (int64_t k = std::min<int64_t>(int64_t{N} - 1, i); k >= 0; --k) {
            const int64_t candidate = x(i - k);
            if (better(candidate, v))
                v = candidate;
        }
        return store32(v);
    });
}

// An index with no value N places earlier keeps its own, so 1, 2, 3, 4 with N = 1 gives 1, 1, 2,
// 3. A negative N reads forward, and N = -2 gives 3, 4, 0, 0.
void refKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
               int32_t from)
{
    // fillResults would take a negative n as 0 and cut output back to base. Returning here leaves
    // output as it was.
    if (n < 0)
        return;
    fillResults(
        input, n, output, base, from,
        [&](auto x, int32_t i) -> int32_t { return store32(i >= N ? x(int64_t{i} - N) : x(i)); },
        N < 0);
}

const auto greater = [](int64_t a, int64_t b) { return a > b; };
const auto smaller = [](int64_t a, int64_t b) { return a < b; };

}  // namespace

// from is the number of leading results to keep, and these must still be right for the current
// input. Everything behind them is recomputed.
void extendMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from)
{
    maKernel(input, n, N, output, 0, from);
}
void extendSTD(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from)
{
    stdKernel(input, n, N, output, 0, from);
}
// Earlier inputs reach later results only through the result at from - 1, so that one has to be up
// to date.
void extendEMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from)
{
    emaKernel(input, n, N, output, 0, from);
}
void extendSMA(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output,
               int32_t from)
{
    smaKernel(input, n, N, M, output, 0, from);
}
void extendHHV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from)
{
    extremeKernel(input, n, N, output, 0, from, greater);
}
void extendLLV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from)
{
    extremeKernel(input, n, N, output, 0, from, smaller);
}
void extendREF(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from)
{
    refKernel(input, n, N, output, 0, from);
}
void appendSTD(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output)
{
    stdKernel(input, n, N, output, output.dataCount(), 0);
}
// The recurrence starts afresh from x(0), not from the value at the end of output.
void appendEMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output)
{
    emaKernel(input, n, N, output, output.dataCount(), 0);
}
void appendSMA(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output)
{
    smaKernel(input, n, N, M, output, output.dataCount(), 0);
}
void appendHHV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output)
{
    extremeKernel(input, n, N, output, output.dataCount(), 0, greater);
}
void appendLLV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output)
{
    extremeKernel(input, n, N, output, output.dataCount(), 0, smaller);
}

namespace {

using Values = std::vector<int32_t>;
using Lines = std::vector<Values>;
using Bars = std::span<const IndicatorBar>;

// The member pointer picks the field. Prices are narrowed to 32 bits here, before any arithmetic
// is done on them.
NSIntArray field(Bars bars, int64_t IndicatorBar::*member)
{
    NSIntArray out;
    for (const IndicatorBar& bar : bars)
        out.addKLine(store32(bar.*member));
    return out;
}

// value may return 64 bits; narrowing happens once per element, after its whole expression has
// been evaluated.
template <typename Value>
NSIntArray each(int32_t n, Value value)
{
    NSIntArray out;
    for (int32_t i = 0; i < n; ++i)
        out.addKLine(store32(value(i)));
    return out;
}

// The arrays are copied during the call, so the addresses of locals may be passed. Their order
// becomes the order of the lines.
Lines linesOf(std::initializer_list<const NSIntArray*> series)
{
    Lines lines;
    for (const NSIntArray* s : series)
        lines.push_back(s->getArray());
    return lines;
}

NSIntArray ma(const NSIntArray& x, int32_t N)
{
    NSIntArray out;
    // An unqualified call would also search the namespace of NSIntArray for an extendMA;
    // reference:: ties it to the one above.
    reference::extendMA(x, x.dataCount(), N, out, 0);
    return out;
}

// An average whose window is not yet full adds 0 but still counts in the division. With closes of
// 100 and periods 3, 6, 12 and 24, bar 5 gives (100 + 100 + 0 + 0) / 4 = 50.
NSIntArray bbiOf(const NSIntArray& closes, const std::array<int32_t, 4>& periods)
{
    const int32_t n = closes.dataCount();
    std::array<NSIntArray, 4> a;
    for (size_t k = 0; k < 4; ++k)
        a[k] = ma(closes, periods[k]);
    return each(n, [&](int32_t i) {
        return (int64_t{a[0].getIntAtIndex(i)} + a[1].getIntAtIndex(i) + a[2].getIntAtIndex(i)
                + a[3].getIntAtIndex(i))
               / 4;
    });
}

Lines av(const kline_index_params& p, Bars bars)
{
    const NSIntArray h = ma(field(bars, &IndicatorBar::highPrice), p.param0);
    const NSIntArray c = ma(field(bars, &IndicatorBar::closePrice), p.param0);
    const NSIntArray l = ma(field(bars, &IndicatorBar::lowPrice), p.param0);
    return linesOf({&h, &c, &l});
}

// The 64-bit width makes the product and the sum 64-bit as well, so they are narrowed only when
// stored. deviation needs as many values as middle.
Lines bands(const NSIntArray& middle, const NSIntArray& deviation, int64_t width)
{
    const int32_t n = middle.dataCount();
    const NSIntArray up = each(n, [&](int32_t i) {
        return middle.getIntAtIndex(i) + width * deviation.getIntAtIndex(i);
    });
    const NSIntArray down = each(n, [&](int32_t i) {
        return middle.getIntAtIndex(i) - width * deviation.getIntAtIndex(i);
    });
    return linesOf({&middle, &up, &down});
}

// The deviation is taken over the BBI line, not over the closes, so the low values at the start of
// that line enter the first windows. param0 is the deviation window and param1 the band width.
Lines bbiboll(const kline_index_params& p, Bars bars)
{
    const NSIntArray bbi = bbiOf(field(bars, &IndicatorBar::closePrice), {3, 6, 12, 24});
    NSIntArray deviation;
    reference::extendSTD(bbi, bbi.dataCount(), p.param0, deviation, 0);
    return bands(bbi, deviation, p.param1);
}

Lines bias(const kline_index_params& p, Bars bars)
{
    const NSIntArray closes = field(bars, &IndicatorBar::closePrice);
    Lines lines;
    for (int32_t period : {p.param0, p.param1, p.param2}) {
        const NSIntArray mean = ma(closes, period);
        lines.push_back(each(closes.dataCount(), [&](int32_t i) {
                            // Bar 0 shows the average itself, which is the first close for a
                            // period of 1 and 0 for a longer one.
                            return i == 0 ? mean.getIntAtIndex(0)
                                          : IndexBIASCompute::bias(closes.getIntAtIndex(i),
                                                                   mean.getIntAtIndex(i));
                        }).getArray());
    }
    return lines;
}

// Average and deviation share the window param0, so the three lines are 0 until it fills. The
// width is param2, not param1 as in bbiboll.
Lines boll(const kline_index_params& p, Bars bars)
{
    const NSIntArray closes = field(bars, &IndicatorBar::closePrice);
    const NSIntArray mid = ma(closes, p.param0);
    NSIntArray deviation;
    reference::extendSTD(closes, closes.dataCount(), p.param0, deviation, 0);
    return bands(mid, deviation, p.param2);
}

// Combines the current bar's pivot with the previous bar's range. With high 12, low 8, close 10
// and a previous range of 4, the pivot is 10 and the lines are 14, 6, 12 and 8. Bar 0 has no
// predecessor, and REF gives it its own high and low.
Lines cdp(Bars bars)
{
    const NSIntArray highs = field(bars, &IndicatorBar::highPrice);
    const NSIntArray lows = field(bars, &IndicatorBar::lowPrice);
    const NSIntArray closes = field(bars, &IndicatorBar::closePrice);
    const int32_t n = closes.dataCount();
    NSIntArray previousHighs;
    NSIntArray previousLows;
    reference::extendREF(highs, n, 1, previousHighs, 0);
    reference::extendREF(lows, n, 1, previousLows, 0);
    const NSIntArray pivots = each(n, [&](int32_t i) {
        return (int64_t{highs.getIntAtIndex(i)} + lows.getIntAtIndex(i) + closes.getIntAtIndex(i))
               / 3;
    });
    const auto range = [&](int32_t i) {
        return int64_t{store32(int64_t{previousHighs.getIntAtIndex(i)} - previousLows.getIntAtIndex(i))};
    };
    const NSIntArray ah = each(n, [&](int32_t i) { return pivots.getIntAtIndex(i) + range(i); });
    const NSIntArray al = each(n, [&](int32_t i) { return pivots.getIntAtIndex(i) - range(i); });
    const NSIntArray nh = each(n, [&](int32_t i) {
        return 2 * int64_t{pivots.getIntAtIndex(i)} - lows.getIntAtIndex(i);
    });
    const NSIntArray nl = each(n, [&](int32_t i) {
        return 2 * int64_t{pivots.getIntAtIndex(i)} - highs.getIntAtIndex(i);
    });
    return linesOf({&ah, &al, &nh, &nl});
}

// Until the long window fills, its average is 0 and ddd equals the short average. Those values
// also enter the first windows of ama.
Lines dma(const kline_index_params& p, Bars bars)
{
    const NSIntArray closes = field(bars, &IndicatorBar::closePrice);
    const NSIntArray shortAverage = ma(closes, p.param0);
    const NSIntArray longAverage = ma(closes, p.param1);
    const NSIntArray ddd = each(closes.dataCount(), [&](int32_t i) {
        return int64_t{shortAverage.getIntAtIndex(i)} - longAverage.getIntAtIndex(i);
    });
    const NSIntArray ama = ma(ddd, p.param2);
    return linesOf({&ddd, &ama});
}

// Works in stages: true range and moves per bar, their sums over param0 bars, the two indicators,
// the index built from both, and its average over param1 bars. The two per-value formulas come
// from IndexDMICompute; what is worked out separately here is their input.
Lines dmi(const kline_index_params& p, Bars bars)
{
    const NSIntArray highs = field(bars, &IndicatorBar::highPrice);
    const NSIntArray lows = field(bars, &IndicatorBar::lowPrice);
    const NSIntArray closes = field(bars, &IndicatorBar::closePrice);
    const int32_t n = closes.dataCount();
    const int32_t window = p.param0;
    NSIntArray previousHighs;
    NSIntArray previousLows;
    NSIntArray previousCloses;
    // REF with a shift of 1 compares bar 0 with itself, so both of its moves are 0.
    reference::extendREF(closes, n, 1, previousCloses, 0);
    reference::extendREF(highs, n, 1, previousHighs, 0);
    reference::extendREF(lows, n, 1, previousLows, 0);
    std::vector<int32_t> trueRange(n);
    std::vector<int32_t> plusMove(n);
    std::vector<int32_t> minusMove(n);
    for (int32_t i = 0; i < n; ++i) {
        const int64_t high = highs.getIntAtIndex(i);
        const int64_t low = lows.getIntAtIndex(i);
        const int64_t previousClose = previousCloses.getIntAtIndex(i);
        const int32_t barRange = store32(high - low);
        const int32_t highGap = store32(std::llabs(high - previousClose));
        const int32_t lowGap = store32(std::llabs(low - previousClose));
        // A gap can exceed the bar's own range: high 15 and low 13 after a close of 10 give max(2,
        // 5, 3) = 5.
        trueRange[i] = std::max(std::max(barRange, highGap), lowGap);
        const int32_t up = store32(high - previousHighs.getIntAtIndex(i));
        const int32_t down = store32(previousLows.getIntAtIndex(i) - low);
        // At most one side counts per bar, and equal moves count for neither. A high up 3 with a
        // low down 1 gives plusMove 3 and minusMove 0.
        plusMove[i] = up > 0 && up > down ? up : 0;
        minusMove[i] = down > 0 && down > up ? down : 0;
    }
    // Plain sums over the last `window` values, shorter at the start (all of them for 0).
    const auto windowSum = [&](const std::vector<int32_t>& v, int32_t i) {
        int64_t total = 0;
        if (window < 0)
            return total;  // no window: the sums are never written
        const int32_t first = window > 0 ? std::max(0, i - window + 1) : 0;
        for (int32_t j = first; j <= i; ++j)
            total += v[j];
        return total;
    };
    const NSIntArray pdi = each(n, [&](int32_t i) {
        return IndexDMICompute::directionalIndicator(windowSum(plusMove, i), windowSum(trueRange, i));
    });
    const NSIntArray mdi = each(n, [&](int32_t i) {
        return IndexDMICompute::directionalIndicator(windowSum(minusMove, i), windowSum(trueRange, i));
    });
    const NSIntArray dx = each(n, [&](int32_t i) {
        return IndexDMICompute::directionalIndex(pdi.getIntAtIndex(i), mdi.getIntAtIndex(i));
    });
    const NSIntArray adx = ma(dx, p.param1);
    NSIntArray laggedAdx;
    // On the first param1 bars the lagged value is the bar's own ADX, so adxr equals adx there.
    reference::extendREF(adx, n, p.param1, laggedAdx, 0);
    const NSIntArray adxr = each(n, [&](int32_t i) {
        return (int64_t{adx.getIntAtIndex(i)} + laggedAdx.getIntAtIndex(i)) / 2;
    });
    return linesOf({&pdi, &mdi, &adx, &adxr});
}

Lines env(const kline_index_params& p, Bars bars)
{
    const NSIntArray average = ma(field(bars, &IndicatorBar::closePrice), p.param0);
    const int32_t n = average.dataCount();
    const NSIntArray upper =
        each(n, [&](int32_t i) { return IndexENVCompute::upper(average.getIntAtIndex(i)); });
    const NSIntArray lower =
        each(n, [&](int32_t i) { return IndexENVCompute::lower(average.getIntAtIndex(i)); });
    return linesOf({&upper, &lower});
}

// K smooths the RSV, D smooths K, and J is 3K - 2D: K = 80 and D = 70 give 100. SMA starts from
// its first input, so on bar 0 all three lines equal the first RSV.
Lines kdj(const kline_index_params& p, Bars bars)
{
    const NSIntArray highs = field(bars, &IndicatorBar::highPrice);
    const NSIntArray lows = field(bars, &IndicatorBar::lowPrice);
    const NSIntArray closes = field(bars, &IndicatorBar::closePrice);
    const int32_t n = closes.dataCount();
    NSIntArray highest;
    NSIntArray lowest;
    reference::extendHHV(highs, n, p.param0, highest, 0);
    reference::extendLLV(lows, n, p.param0, lowest, 0);
    const NSIntArray rsvs = each(n, [&](int32_t i) {
        return IndexKDJCompute::rsv(closes.getIntAtIndex(i), highest.getIntAtIndex(i),
                                    lowest.getIntAtIndex(i));
    });
    NSIntArray k;
    NSIntArray d;
    reference::extendSMA(rsvs, n, p.param1, 1, k, 0);
    reference::extendSMA(k, n, p.param2, 1, d, 0);
    const NSIntArray j = each(n, [&](int32_t i) {
        return 3 * int64_t{k.getIntAtIndex(i)} - 2 * int64_t{d.getIntAtIndex(i)};
    });
    return linesOf({&k, &d, &j});
}

// Both averages start at the first close, so the three lines begin at 0. dea smooths diff, which
// has to be complete before it.
Lines macd(const kline_index_params& p, Bars bars)
{
    const NSIntArray closes = field(bars, &IndicatorBar::closePrice);
    const int32_t n = closes.dataCount();
    NSIntArray shortAverage;
    NSIntArray longAverage;
    reference::extendEMA(closes, n, p.param0, shortAverage, 0);
    reference::extendEMA(closes, n, p.param1, longAverage, 0);
    const NSIntArray diff = each(n, [&](int32_t i) {
        return int64_t{shortAverage.getIntAtIndex(i)} - longAverage.getIntAtIndex(i);
    });
    NSIntArray dea;
    reference::extendEMA(diff, n, p.param2, dea, 0);
    const NSIntArray histogram = each(n, [&](int32_t i) {
        return 2 * (int64_t{diff.getIntAtIndex(i)} - dea.getIntAtIndex(i));
    });
    return linesOf({&diff, &dea, &histogram});
}

// typ belongs to the bar itself, hv and lv to the last param0 bars. With typ 10, hv 14 and lv 8
// the lines are 12, 16, 20, 6, 4 and 2, in the order returned.
Lines mike(const kline_index_params& p, Bars bars)
{
    const NSIntArray highs = field(bars, &IndicatorBar::highPrice);
    const NSIntArray lows = field(bars, &IndicatorBar::lowPrice);
    const NSIntArray closes = field(bars, &IndicatorBar::closePrice);
    const int32_t n = closes.dataCount();
    const NSIntArray typical = each(n, [&](int32_t i) {
        return (int64_t{highs.getIntAtIndex(i)} + lows.getIntAtIndex(i) + closes.getIntAtIndex(i))
               / 3;
    });
    NSIntArray highest;
    NSIntArray lowest;
    reference::extendLLV(lows, n, p.param0, lowest, 0);
    reference::extendHHV(highs, n, p.param0, highest, 0);
    const auto typ = [&](int32_t i) { return int64_t{typical.getIntAtIndex(i)}; };
    const auto hv = [&](int32_t i) { return int64_t{highest.getIntAtIndex(i)}; };
    const auto lv = [&](int32_t i) { return int64_t{lowest.getIntAtIndex(i)}; };
    const NSIntArray wr = each(n, [&](int32_t i) { return 2 * typ(i) - lv(i); });
    const NSIntArray mr = each(n, [&](int32_t i) { return typ(i) + hv(i) - lv(i); });
    const NSIntArray sr = each(n, [&](int32_t i) { return 2 * hv(i) - lv(i); });
    const NSIntArray ws = each(n, [&](int32_t i) { return 2 * typ(i) - hv(i); });
    const NSIntArray ms = each(n, [&](int32_t i) { return typ(i) - hv(i) + lv(i); });
    const NSIntArray ss = each(n, [&](int32_t i) { return 2 * lv(i) - hv(i); });
    return linesOf({&wr, &mr, &sr, &ws, &ms, &ss});
}

// Bars before a full window give 0, where priceAverages puts the bar's close.
Lines mkl(const kline_index_params& p, Bars bars)
{
    const NSIntArray closes = field(bars, &IndicatorBar::closePrice);
    Lines lines;
    for (int32_t period : {p.param0, p.param1, p.param2, p.param3})
        lines.push_back(ma(closes, period).getArray());
    return lines;
}

// For a = 4 the plain averages span 8 and 16 bars and are 0 until those fill. With closes of 90
// the line is therefore 30 up to bar 6, 60 from bar 7 and 90 from bar 15.
Lines pbx(Bars bars)
{
    const NSIntArray closes = field(bars, &IndicatorBar::closePrice);
    const int32_t n = closes.dataCount();
    Lines lines;
    for (int32_t a : {4, 6, 9, 13, 18, 24}) {
        NSIntArray exponential;
        reference::extendEMA(closes, n, a, exponential, 0);
        const NSIntArray doublePeriod = ma(closes, 2 * a);
        const NSIntArray quadruplePeriod = ma(closes, 4 * a);
        lines.push_back(each(n, [&](int32_t i) {
                            return (int64_t{exponential.getIntAtIndex(i)}
                                    + doublePeriod.getIntAtIndex(i)
                                    + quadruplePeriod.getIntAtIndex(i))
                                   / 3;
                        }).getArray());
    }
    return lines;
}

}  // namespace

// Periods must be at least 1, because N is also the divisor.
Lines priceAverages(std::span<const int32_t> periods, std::span<const IndicatorBar> bars)
{
    Lines lines;
    for (int32_t N : periods) {
        Values line;
        for (size_t i = 0; i < bars.size(); ++i) {
            if (static_cast<int64_t>(i) < N - 1) {
                line.push_back(store32(bars[i].closePrice));
                continue;
            }
            int64_t sum = 0;
            // Adding 1 before subtracting N keeps the unsigned index from wrapping: with N = 3 and
            // i = 2 the window starts at 0.
            for (size_t j = i + 1 - static_cast<size_t>(N); j <= i; ++j)
                sum += store32(bars[j].closePrice);
            line.push_back(store32(sum / N));
        }
        lines.push_back(line);
    }
    return lines;
}

// Names match exactly. BBI takes its four periods from params, while BBIBOLL uses fixed ones. A
// name with no branch throws, so it cannot pass as an indicator without lines.
Lines indicatorLines(const std::string& name, const kline_index_params& params,
                     std::span<const IndicatorBar> bars)
{
    const kline_index_params& p = params;
    if (name == "AV")
        return av(p, bars);
    if (name == "BBI") {
        const NSIntArray bbi = bbiOf(field(bars, &IndicatorBar::closePrice),
                                     {p.param0, p.param1, p.param2, p.param3});
        return linesOf({&bbi});
    }
    if (name == "BBIBOLL")
        return bbiboll(p, bars);
    if (name == "BIAS")
        return bias(p, bars);
    if (name == "BOLL")
        return boll(p, bars);
    if (name == "CDP")
        return cdp(bars);
    if (name == "DMA")
        return dma(p, bars);
    if (name == "DMI")
        return dmi(p, bars);
    if (name == "ENV")
        return env(p, bars);
    if (name == "KDJ")
        return kdj(p, bars);
    if (name == "MACD")
        return macd(p, bars);
    if (name == "MIKE")
        return mike(p, bars);
    if (name == "MKL")
        return mkl(p, bars);
    if (name == "PBX")
        return pbx(bars);
    throw std::invalid_argument("no reference for " + name);
}

}  // namespace nuvela::reference
