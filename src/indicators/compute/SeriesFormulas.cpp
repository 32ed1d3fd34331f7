#include "indicators/compute/SeriesFormulas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "indicators/compute/InvariantDivisor.h"
#include "indicators/compute/SeriesMath.h"

#if defined(__FAST_MATH__)
#error "the indicator formulas need IEEE arithmetic: build without -ffast-math"
#endif

namespace nuvela {
namespace {

// Reads of an input series. Below the input's count they come straight from memory; at or
// beyond it (a caller's n larger than the input) they are NSIntArray's forgiving reads:
// 0, and counted.
struct DirectReads {
    const int32_t* data;
    int64_t operator()(int64_t index) const { return data[index]; }
};

struct ForgivingReads {
    const NSIntArray* series;
    int64_t operator()(int64_t index) const
    {
        // An index beyond the 32-bit range (only from absurd parameters) is outside too.
        if (index < INT32_MIN || index > INT32_MAX)
            index = -1;
        return series->getIntAtIndex(static_cast<int32_t>(index));
    }
};

// Keeps output[0 .. base + from) and writes output[base + i] = step(reads, i) for
// i = from .. n-1, in index order. base is 0 for a series of its own and the output's old
// length for the appending forms. The step reads the input at indices 0 .. i only, unless
// readsAhead says it may read beyond i.
template <typename Step>
void fillResults(const NSIntArray& input, int32_t n, NSIntArray& output, int32_t base,
                 int32_t from, Step&& step, bool readsAhead = false)
{
    // The results are written into output while input is read; when both are the same
    // series the reads must see the values from before the call.
    std::optional<NSIntArray> copy;
    if (&input == &output)
        copy = input;
    const NSIntArray& x = copy ? *copy : input;

    n = std::max(n, 0);
    from = std::clamp(from, 0, n);
    from = std::min(from, output.dataCount() - base);
    output.truncate(base + from);
    int32_t* results = output.grow(n - from);
    const int32_t direct = readsAhead ? from : std::clamp(x.dataCount(), from, n);
    const DirectReads fast{x.getArray().data()};
    for (int32_t i = from; i < direct; ++i)
        results[i - from] = step(fast, i);
    const ForgivingReads forgiving{&x};
    for (int32_t i = direct; i < n; ++i)
        results[i - from] = step(forgiving, i);
}

// ---------------------------------------------------------------------------------------
// The common case: every index the results need lies inside the input, and the output is
// another series. The loops below read memory directly and keep their sums running.

// Where the results go: results[i - from] for i = from .. n-1, with from cut as fillResults
// cuts it.
struct ResultBlock {
    int32_t from = 0;
    int32_t* results = nullptr;
    // The result of index i.
    int32_t& operator[](int32_t i) const { return results[i - from]; }
};

ResultBlock openResults(NSIntArray& output, int32_t n, int32_t base, int32_t from)
{
    from = std::clamp(from, 0, n);
    from = std::min(from, output.dataCount() - base);
    return {from, output.rewriteFrom(base + from, base + n)};
}

bool readsInside(const NSIntArray& input, int32_t n, const NSIntArray& output)
{
    return &input != &output && n >= 0 && n <= input.dataCount();
}

template <typename Divisor>
void movingAverage(const int32_t* x, int32_t n, int32_t N, const Divisor& byN, ResultBlock out)
{
    const ResultBlock& r = out;  // r[i] is the result of index i
    int32_t i = out.from;
    // No window before index N-1.
    for (const int32_t firstWindow = std::min(n, N - 1); i < firstWindow; ++i)
        r[i] = 0;
    if (i >= n)
        return;
    int64_t sum = 0;
    for (int32_t j = i - N + 1; j <= i; ++j)
        sum += x[j];
    r[i] = store32(byN.divide(sum));
    for (++i; i < n; ++i) {
        sum += int64_t{x[i]} - x[i - N];
        r[i] = store32(byN.divide(sum));
    }
}

void fastMA(const int32_t* x, int32_t n, int32_t N, ResultBlock out)
{
    if (N < 0) {
        std::fill(out.results, out.results + (n - out.from), 0);
    } else if (N <= 1) {
        std::copy(x + out.from, x + n, out.results);
    } else if (PeriodDivisor::handles(N)) {
        movingAverage(x, n, N, PeriodDivisor(N), out);
    } else {
        movingAverage(x, n, N, InvariantDivisor(N), out);
    }
}

// For i = from .. n-1, emit(i, mean, deviation) with the truncated mean of the window ending
// at i (MA's value) and its deviation (STD's value); both 0 before the first window.
template <typename Divisor, typename Emit>
void standardDeviation(const int32_t* x, int32_t from, int32_t n, int32_t N, const Divisor& byN,
                       Emit emit)
{
    // S = sum (x - m)^2 = sum x^2 - 2 m sum x + N m^2 for the truncated mean m. The sums run
    // over the window; S is formed modulo 2^64, which is what adding the squares one by one
    // in 64 bits gives.
    const InvariantDivisor byNMinusOne(int64_t{N} - 1);
    const auto square = [](int64_t v) { return static_cast<uint64_t>(v * v); };
    int32_t i = from;
    for (const int32_t firstWindow = std::min(n, N - 1); i < firstWindow; ++i)
        emit(i, 0, 0);
    if (i >= n)
        return;
    // The window of index i is the N-1 values before it plus x[i]; the oldest leaves the
    // sums once i's result is out.
    int64_t sum = 0;
    uint64_t sumOfSquares = 0;
    for (int32_t j = i - N + 1; j < i; ++j) {
        sum += x[j];
        sumOfSquares += square(x[j]);
    }
    for (; i < n; ++i) {
        const int64_t added = x[i];
        sum += added;
        sumOfSquares += square(added);
        const uint64_t mean = static_cast<uint64_t>(byN.divide(sum));
        const uint64_t deviation = sumOfSquares - 2u * mean * static_cast<uint64_t>(sum)
                                   + static_cast<uint64_t>(N) * mean * mean;
        const uint64_t q = byNMinusOne.divideMagnitude(deviation);
        emit(i, store32(static_cast<int64_t>(mean)), truncToInt32(std::sqrt(static_cast<double>(q))));
        const int64_t oldest = x[i - N + 1];
        sum -= oldest;
        sumOfSquares -= square(oldest);
    }
}

// standardDeviation with N >= 2, dividing by N with the cheapest exact divisor.
template <typename Emit>
void windowDeviations(const int32_t* x, int32_t from, int32_t n, int32_t N, Emit emit)
{
    if (PeriodDivisor::handles(N))
        standardDeviation(x, from, n, N, PeriodDivisor(N), emit);
    else
        standardDeviation(x, from, n, N, InvariantDivisor(N), emit);
}

void fastSTD(const int32_t* x, int32_t n, int32_t N, ResultBlock out)
{
    if (N < 2) {
        std::fill(out.results, out.results + (n - out.from), 0);
        return;
    }
    windowDeviations(x, out.from, n, N, [out](int32_t i, int32_t, int32_t deviation) {
        out[i] = deviation;
    });
}

void weightedRecurrence(const int32_t* x, int32_t n, const WeightedMeanStep& step,
                        int64_t previous, ResultBlock out)
{
    const ResultBlock& r = out;
    int32_t i = out.from;
    if (i == 0 && n > 0) {
        previous = x[0];
        r[0] = x[0];
        i = 1;
    }
    for (; i < n; ++i) {
        previous = step(x[i], previous);
        r[i] = static_cast<int32_t>(previous);
    }
}

// Sliding extremes in constant time per value (van Herk / Gil-Werman): the indices are cut
// into blocks of N from an origin; the window of index i is the tail of the previous block
// (its suffix extremes, kept in a scratch buffer) and the head of i's block (a running
// extreme).
template <typename Pick>
void slidingExtreme(const int32_t* x, int32_t n, int32_t N, ResultBlock out, Pick pick)
{
    const ResultBlock& r = out;
    if (out.from >= n)
        return;
    if (N <= 1) {
        std::copy(x + out.from, x + n, out.results);
        return;
    }
    // Windows start at max(0, i - N + 1), so no result needs a value before the origin. The
    // first block has no previous one: its windows are its head (only the last index of it
    // is a result when the origin is above 0).
    const int32_t origin = std::max(0, out.from - N + 1);
    int32_t start = origin;
    int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t{start} + N, n));
    int32_t head = x[start];
    for (int32_t i = start; i < end; ++i) {
        head = pick(head, x[i]);
        if (i >= out.from)
            r[i] = head;
    }
    thread_local std::vector<int32_t> suffix;
    if (end < n)
        suffix.resize(static_cast<size_t>(N));  // grows once per thread, not per call
    int32_t* tail = suffix.data();
    for (start = end; start < n; start = end) {
        end = static_cast<int32_t>(std::min<int64_t>(int64_t{start} + N, n));
        // Suffix extremes of the previous block [start - N, start).
        int32_t t = x[start - 1];
        for (int32_t k = N - 1; k >= 0; --k) {
            t = pick(t, x[start - N + k]);
            tail[k] = t;
        }
        // Offsets 0 .. N-2 combine the previous block's tail with the head; offset N-1 is
        // the whole block.
        const int32_t combined = std::min(end, start + N - 1);
        head = x[start];
        for (int32_t i = start; i < combined; ++i) {
            head = pick(head, x[i]);
            r[i] = pick(tail[i - start + 1], head);
        }
        if (combined < end) {
            head = pick(head, x[combined]);
            r[combined] = head;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The general case: reads beyond the input's end (0, and counted) and recurrences that are
// not weighted means. Every value is read through fillResults.

void maKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
              int32_t from)
{
    if (N == 0)
        N = 1;
    if (readsInside(input, n, output)) {
        fastMA(input.getArray().data(), n, N, openResults(output, n, base, from));
        return;
    }
    // A running 64-bit window sum gives exactly the sum of the N values at every index.
    const InvariantDivisor byN(N);
    int64_t sum = 0;
    bool windowOpen = false;
    fillResults(input, n, output, base, from, [&](auto x, int32_t i) -> int32_t {
        if (N < 0 || i < N - 1)
            return 0;  // no window yet; a negative N never has one
        if (!windowOpen) {
            for (int32_t j = i - N + 1; j <= i; ++j)
                sum += x(j);
            windowOpen = true;
        } else {
            sum += x(i) - x(i - N);
        }
        return store32(byN.divide(sum));
    });
}

void stdKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
               int32_t from)
{
    if (readsInside(input, n, output)) {
        fastSTD(input.getArray().data(), n, N, openResults(output, n, base, from));
        return;
    }
    const InvariantDivisor byN(N);
    const InvariantDivisor byNMinusOne(int64_t{N} - 1);
    int64_t sum = 0;
    uint64_t sumOfSquares = 0;
    bool windowOpen = false;
    const auto square = [](int64_t v) { return static_cast<uint64_t>(v * v); };
    fillResults(input, n, output, base, from, [&](auto x, int32_t i) -> int32_t {
        if (N < 2 || i < N - 1)
            return 0;  // no window yet; a window of fewer than 2 values has no deviation
        if (!windowOpen) {
            for (int32_t j = i - N + 1; j <= i; ++j) {
                const int64_t v = x(j);
                sum += v;
                sumOfSquares += square(v);
            }
            windowOpen = true;
        } else {
            const int64_t added = x(i);
            const int64_t dropped = x(i - N);
            sum += added - dropped;
            sumOfSquares += square(added) - square(dropped);
        }
        const uint64_t mean = static_cast<uint64_t>(byN.divide(sum));
        const uint64_t deviation =
            sumOfSquares - 2u * mean * static_cast<uint64_t>(sum) + static_cast<uint64_t>(N) * mean * mean;
        const uint64_t q = byNMinusOne.divideMagnitude(deviation);
        return truncToInt32(std::sqrt(static_cast<double>(q)));
    });
}

// The recurrences y = (a x + b y') / d seeded with y[0] = x[0]; y' of the first index
// computed is the kept result before it.
void recurrenceKernel(const NSIntArray& input, int32_t n, int64_t a, int64_t b, int64_t d,
                      NSIntArray& output, int32_t base, int32_t from)
{
    const std::optional<WeightedMeanStep> step = WeightedMeanStep::weighted(a, b, d);
    if (step && readsInside(input, n, output)) {
        const ResultBlock out = openResults(output, n, base, from);
        const int64_t previous =
            out.from > 0 ? output.getArray()[static_cast<size_t>(base + out.from - 1)] : 0;
        weightedRecurrence(input.getArray().data(), n, *step, previous, out);
        return;
    }
    const InvariantDivisor divisor(d);
    int64_t previous = 0;
    bool started = false;
    fillResults(input, n, output, base, from, [&](auto x, int32_t i) -> int32_t {
        if (i == 0) {
            previous = store32(x(0));
        } else {
            if (!started)
                previous = output.getIntAtIndex(base + i - 1);
            previous = store32(divisor.divide(a * x(i) + b * previous));
        }
        started = true;
        return static_cast<int32_t>(previous);
    });
}

void emaKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
               int32_t from)
{
    if (N == -1)
        N = 1;
    recurrenceKernel(input, n, 2, int64_t{N} - 1, int64_t{N} + 1, output, base, from);
}

void smaKernel(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output,
               int32_t base, int32_t from)
{
    if (N == 0)
        N = 1;
    recurrenceKernel(input, n, M, int64_t{N} - M, N, output, base, from);
}

template <typename Better>
void extremeKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output,
                   int32_t base, int32_t from, Better better)
{
    if (readsInside(input, n, output)) {
        const auto pick = [&](int32_t a, int32_t b) { return better(b, a) ? b : a; };
        slidingExtreme(input.getArray().data(), n, N, openResults(output, n, base, from), pick);
        return;
    }
    fillResults(input, n, output, base, from, [&](auto x, int32_t i) -> int32_t {
        int64_t v = x(i);
        for (int64_t k = std::min<int64_t>(int64_t{N} - 1, i); k >= 0; --k) {
            const int64_t candidate = x(i - k);
            if (better(candidate, v))
                v = candidate;
        }
        return store32(v);
    });
}

void refKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
               int32_t from)
{
    if (n < 0)
        return;
    // A negative N reads ahead of the index.
    fillResults(
        input, n, output, base, from,
        [&](auto x, int32_t i) -> int32_t { return store32(i >= N ? x(int64_t{i} - N) : x(i)); },
        N < 0);
}

int32_t arrayCount(int32_t n, size_t a, size_t b)
{
    return static_cast<int32_t>(std::min<int64_t>(n, static_cast<int64_t>(std::min(a, b))));
}

const auto greater = [](int64_t a, int64_t b) { return a > b; };
const auto smaller = [](int64_t a, int64_t b) { return a < b; };

}  // namespace

void MA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output)
{
    // The results replace the output; the fast path overwrites it in place.
    if (!readsInside(input, n, output))
        output.clean();
    maKernel(input, n, N, output, 0, 0);
}

void STD(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output)
{
    stdKernel(input, n, N, output, output.dataCount(), 0);
}

void EMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output)
{
    emaKernel(input, n, N, output, output.dataCount(), 0);
}

void SMA(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output)
{
    smaKernel(input, n, N, M, output, output.dataCount(), 0);
}

void HHV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output)
{
    extremeKernel(input, n, N, output, output.dataCount(), 0, greater);
}

void LLV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output)
{
    extremeKernel(input, n, N, output, output.dataCount(), 0, smaller);
}

void REF(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output)
{
    refKernel(input, n, N, output, output.dataCount(), 0);
}

void SUM(std::span<const int32_t> input, int32_t n, int32_t N, std::span<int64_t> output)
{
    extendSUM(input, n, N, output, 0);
}

void MAX1(std::span<const int32_t> input, int32_t n, int32_t v, std::span<int32_t> output)
{
    n = arrayCount(n, input.size(), output.size());
    for (int32_t i = 0; i < n; ++i)
        output[i] = input[i] > v ? input[i] : v;
}

void MAX2(std::span<const int32_t> first, std::span<const int32_t> second, int32_t n,
          std::span<int32_t> output)
{
    n = arrayCount(arrayCount(n, first.size(), second.size()), output.size(), output.size());
    for (int32_t i = 0; i < n; ++i)
        output[i] = first[i] > second[i] ? first[i] : second[i];
}

WeightedMeanStep::WeightedMeanStep(int64_t a, int64_t b, int64_t d)
    : a(a), b(b), divisor(d), magic(divisor.multiplier())
{
    // b m < 2^64 unless a = 0 (then b = d and b m >= 2^64).
    const unsigned __int128 bm = static_cast<unsigned __int128>(b) * magic;
    splitProduct = (bm >> 64) == 0;
    weightedMagic = static_cast<uint64_t>(bm);
}

std::optional<WeightedMeanStep> WeightedMeanStep::weighted(int64_t a, int64_t b, int64_t d)
{
    // A weighted mean of 32-bit values stays within them, and its weighted sum, at most
    // d * 2^31, within the one-multiply division's range.
    if (a >= 0 && b >= 0 && a + b == d && PeriodDivisor::handles(d))
        return WeightedMeanStep(a, b, d);
    return std::nullopt;
}

std::optional<WeightedMeanStep> WeightedMeanStep::ema(int32_t N)
{
    if (N == -1)
        N = 1;
    return weighted(2, int64_t{N} - 1, int64_t{N} + 1);
}

std::optional<WeightedMeanStep> WeightedMeanStep::sma(int32_t N, int32_t M)
{
    if (N == 0)
        N = 1;
    return weighted(M, int64_t{N} - M, N);
}

void extendMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from)
{
    maKernel(input, n, N, output, 0, from);
}

void extendSTD(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from)
{
    stdKernel(input, n, N, output, 0, from);
}

void extendEMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from)
{
    emaKernel(input, n, N, output, 0, from);
}

void extendSMA(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output,
               int32_t from)
{
    smaKernel(input, n, N, M, output, 0, from);
}

void extendBands(const NSIntArray& input, int32_t n, int32_t N, int64_t width,
                 NSIntArray& average, NSIntArray& upper, NSIntArray& lower, int32_t from)
{
    const std::array<const NSIntArray*, 3> outputs{&average, &upper, &lower};
    const bool distinct = std::none_of(outputs.begin(), outputs.end(), [&](const NSIntArray* o) {
        return o == &input || std::count(outputs.begin(), outputs.end(), o) > 1;
    });
    if (N < 2 || n < 0 || n > input.dataCount() || !distinct) {
        // The unusual cases, by the definitions themselves.
        NSIntArray deviation;
        extendMA(input, n, N, average, from);
        extendSTD(input, n, N, deviation, 0);
        const auto band = [&](NSIntArray& out, int64_t sign) {
            const int32_t first = std::clamp(from, 0, std::min(out.dataCount(), std::max(n, 0)));
            int32_t* results = out.rewriteFrom(first, std::max(n, 0));
            for (int32_t i = first; i < n; ++i)
                results[i - first] = store32(average.getIntAtIndex(i)
                                             + sign * width * deviation.getIntAtIndex(i));
        };
        band(upper, 1);
        band(lower, -1);
        return;
    }
    // Every output restarts where the shortest one ends. The deviations need no keeping: a
    // window's sums come from the input alone.
    from = std::clamp(from, 0, n);
    for (const NSIntArray* o : outputs)
        from = std::min(from, o->dataCount());
    const ResultBlock mean{from, average.rewriteFrom(from, n)};
    const ResultBlock up{from, upper.rewriteFrom(from, n)};
    const ResultBlock down{from, lower.rewriteFrom(from, n)};
    // The blocks are captured by value: as locals, the stores of results cannot alias them.
    windowDeviations(input.getArray().data(), from, n, N, [=](int32_t i, int32_t m, int32_t d) {
        mean[i] = m;
        up[i] = store32(m + width * d);
        down[i] = store32(m - width * d);
    });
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

void extendSUM(std::span<const int32_t> input, int32_t n, int32_t N, std::span<int64_t> output,
               int32_t from)
{
    if (n < 0 || N < 0)
        return;
    n = arrayCount(n, input.size(), output.size());
    from = std::clamp(from, 0, n);
    // Before index i the running total equals output[i-1], the sum that ends there.
    int64_t total = from > 0 ? output[from - 1] : 0;
    for (int32_t i = from; i < n; ++i) {
        total += input[i];
        if (N > 0 && i >= N)
            total -= input[i - N];
        output[i] = total;
    }
}

}  // namespace nuvela
