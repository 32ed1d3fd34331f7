#include "indicators/compute/SeriesFormulas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "indicators/compute/SeriesMath.h"

#if defined(__FAST_MATH__)
#error "the indicator formulas need IEEE arithmetic: build without -ffast-math"
#endif

namespace nuvela {
namespace {

// Every kernel below writes the result of index i at output[base + i]: base is 0 for a
// series of its own and the output's old length for the appending forms.

// Cuts output back to the results that stay and returns the first index to compute.
int32_t keepResults(NSIntArray& output, int32_t base, int32_t from, int32_t n)
{
    from = std::clamp(from, 0, std::max(n, 0));
    from = std::min(from, output.dataCount() - base);
    output.truncate(base + from);
    output.reserve(base + std::max(n, 0));
    return from;
}

// The kernels append to output while they read input; when both are the same series the
// reads must see the values from before the call.
class StableInput {
public:
    StableInput(const NSIntArray& input, const NSIntArray& output)
    {
        if (&input == &output)
            copy = input;
        series = copy ? &*copy : &input;
    }
    // An index beyond the 32-bit range (only from absurd parameters) is outside too.
    int64_t operator()(int64_t index) const
    {
        if (index < INT32_MIN || index > INT32_MAX)
            index = -1;
        return series->getIntAtIndex(static_cast<int32_t>(index));
    }

private:
    std::optional<NSIntArray> copy;
    const NSIntArray* series;
};

void maKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
              int32_t from)
{
    const StableInput x(input, output);
    from = keepResults(output, base, from, n);
    if (N == 0)
        N = 1;
    if (N < 0) {
        // The window is empty: every mean is 0.
        for (int32_t i = from; i < n; ++i)
            output.addKLine(0);
        return;
    }
    // A running 64-bit window sum gives exactly the sum of the N values at every index.
    int64_t sum = 0;
    bool windowOpen = false;
    for (int32_t i = from; i < n; ++i) {
        if (i < N - 1) {
            output.addKLine(0);
            continue;
        }
        if (!windowOpen) {
            for (int32_t j = i - N + 1; j <= i; ++j)
                sum += x(j);
            windowOpen = true;
        } else {
            sum += x(i) - x(i - N);
        }
        output.addKLine(store32(sum / N));
    }
}

void stdKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
               int32_t from)
{
    const StableInput x(input, output);
    from = keepResults(output, base, from, n);
    if (N < 2) {
        for (int32_t i = from; i < n; ++i)
            output.addKLine(0);
        return;
    }
    // S = sum (x - m)^2 = sum x^2 - 2 m sum x + N m^2 for the truncated mean m. The sums run
    // over the window; S is formed modulo 2^64, which is what adding the squares one by one
    // in 64 bits gives.
    int64_t sum = 0;
    uint64_t sumOfSquares = 0;
    bool windowOpen = false;
    const auto square = [](int64_t v) { return static_cast<uint64_t>(v * v); };
    for (int32_t i = from; i < n; ++i) {
        if (i < N - 1) {
            output.addKLine(0);
            continue;
        }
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
        const int64_t mean = sum / N;
        const uint64_t um = static_cast<uint64_t>(mean);
        const uint64_t deviation = sumOfSquares - 2u * um * static_cast<uint64_t>(sum)
                                   + static_cast<uint64_t>(N) * um * um;
        const uint64_t q = deviation / static_cast<uint64_t>(N - 1);
        output.addKLine(truncToInt32(std::sqrt(static_cast<double>(q))));
    }
}

void emaKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
               int32_t from)
{
    const StableInput x(input, output);
    from = keepResults(output, base, from, n);
    if (N == -1)
        N = 1;
    const int64_t weight = static_cast<int64_t>(N) - 1;
    const int64_t divisor = static_cast<int64_t>(N) + 1;
    int64_t previous = from > 0 ? output.getIntAtIndex(base + from - 1) : 0;
    for (int32_t i = from; i < n; ++i) {
        const int32_t y = i == 0 ? store32(x(0)) : store32((2 * x(i) + weight * previous) / divisor);
        output.addKLine(y);
        previous = y;
    }
}

void smaKernel(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output,
               int32_t base, int32_t from)
{
    const StableInput x(input, output);
    from = keepResults(output, base, from, n);
    if (N == 0)
        N = 1;
    const int64_t rest = static_cast<int64_t>(N) - M;
    int64_t previous = from > 0 ? output.getIntAtIndex(base + from - 1) : 0;
    for (int32_t i = from; i < n; ++i) {
        const int32_t y = i == 0 ? store32(x(0)) : store32((M * x(i) + rest * previous) / N);
        output.addKLine(y);
        previous = y;
    }
}

template <typename Better>
void extremeKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output,
                   int32_t base, int32_t from, Better better)
{
    const StableInput x(input, output);
    from = keepResults(output, base, from, n);
    for (int32_t i = from; i < n; ++i) {
        int64_t v = x(i);
        for (int64_t k = std::min<int64_t>(int64_t{N} - 1, i); k >= 0; --k) {
            const int64_t candidate = x(i - k);
            if (better(candidate, v))
                v = candidate;
        }
        output.addKLine(store32(v));
    }
}

void refKernel(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t base,
               int32_t from)
{
    if (n < 0)
        return;
    const StableInput x(input, output);
    from = keepResults(output, base, from, n);
    for (int32_t i = from; i < n; ++i)
        output.addKLine(store32(i >= N ? x(int64_t{i} - N) : x(i)));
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
