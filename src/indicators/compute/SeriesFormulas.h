#pragma once
// The series formula functions of the technical indicators: moving average, standard
// deviation, exponential and smoothed averages, highest and lowest value over a window, a
// shift back in time, rolling sums and element-wise maxima.
//
// Arithmetic (see SeriesMath.h): 32-bit series, divisions truncating toward zero. The sums
// of MA, STD (mean and sum of squares) and SUM accumulate in 64 bits, so a window of large
// prices gives its true mean where a 32-bit sum would wrap; results are otherwise those of
// 32-bit arithmetic.
//
// The series functions read their input only through NSIntArray::getIntAtIndex, so a read
// beyond the input's end gives 0; n, the number of results, is the caller's. MA empties its
// output first; EMA, SMA, STD, HHV, LLV and REF append behind whatever the output holds.
//
// The extend... variants serve the live update of a chart: output holds this function's
// results for the same input, the input changed or grew from index `from` on, and the call
// keeps output[0 .. from) and computes the results from `from` up to n-1. A full
// computation is from = 0. If output holds fewer than `from` results, it computes from
// where they end.
#include <cstdint>
#include <optional>
#include <span>

#include "indicators/compute/InvariantDivisor.h"
#include "indicators/compute/NSIntArray.h"

namespace nuvela {

// Simple moving average: 0 for i < N-1, then the mean of the N values ending at i. N = 0
// counts as 1; a negative N gives zeros.
void MA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output);
// Sample standard deviation around the truncated MA value of the same window: 0 for
// i < N-1, then trunc(sqrt(S / (N-1))) with S the sum of squared deviations. N must be at
// least 2; a smaller N gives zeros.
void STD(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output);
// Exponential average seeded with the first value: y = (2x + (N-1)y') / (N+1). N = -1
// counts as 1.
void EMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output);
// Smoothed average with weight M of N, seeded with the first value:
// y = (M x + (N-M) y') / N. N = 0 counts as 1.
void SMA(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output);
// Highest / lowest of the last N values, over the values that exist at the series start.
void HHV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output);
void LLV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output);
// The value N bars back; the first N results are the unshifted values.
void REF(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output);

// On plain arrays of at least n elements (n is cut to the arrays' sizes).
// Rolling sum of the last N values (shorter at the start); N = 0 is the cumulative sum;
// a negative N writes nothing. The sums are 64-bit.
void SUM(std::span<const int32_t> input, int32_t n, int32_t N, std::span<int64_t> output);
// Element-wise maximum with a constant v.
void MAX1(std::span<const int32_t> input, int32_t n, int32_t v, std::span<int32_t> output);
// Element-wise maximum of two arrays.
void MAX2(std::span<const int32_t> first, std::span<const int32_t> second, int32_t n,
          std::span<int32_t> output);

void extendMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
void extendSTD(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
void extendEMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
void extendSMA(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output,
               int32_t from);
// Bands around a moving average: average = MA(N) and upper, lower = average +- width *
// STD(N) (each stored as 32 bits), extended from `from` like the other extend functions and
// computed in one pass: the mean STD deviates around is MA's value, and the window sums
// serve both.
void extendBands(const NSIntArray& input, int32_t n, int32_t N, int64_t width,
                 NSIntArray& average, NSIntArray& upper, NSIntArray& lower, int32_t from);
void extendHHV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
void extendLLV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
void extendREF(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
// output[0 .. from) must hold the earlier results; output is not resized.
void extendSUM(std::span<const int32_t> input, int32_t n, int32_t N, std::span<int64_t> output,
               int32_t from);

// One step of the recurrence y = (a x + b y') / d of EMA and SMA, for the indicators that
// run several of them in one pass over the bars. It exists only for a weighted mean
// (a, b >= 0, a + b = d, d at most PeriodDivisor::kLargest), where y stays a 32-bit value;
// other parameters use the series functions.
class WeightedMeanStep {
public:
    // EMA over N (N = -1 counts as 1) and SMA with weight M of N (N = 0 counts as 1).
    static std::optional<WeightedMeanStep> ema(int32_t N);
    static std::optional<WeightedMeanStep> sma(int32_t N, int32_t M);
    static std::optional<WeightedMeanStep> weighted(int64_t a, int64_t b, int64_t d);

    // (a x + b previous) / d, truncated toward zero.
    int64_t operator()(int64_t x, int64_t previous) const
    {
        if (x >= 0 && previous >= 0 && splitProduct) {
            // (a x + b y) m = (a x) m + y (b m): only the second product waits for the
            // previous value, and the quotient is the high half of the sum.
            const unsigned __int128 t =
                static_cast<unsigned __int128>(static_cast<uint64_t>(a * x)) * magic
                + static_cast<unsigned __int128>(static_cast<uint64_t>(previous)) * weightedMagic;
            return static_cast<int64_t>(t >> 64);
        }
        return divisor.divide(a * x + b * previous);
    }

private:
    WeightedMeanStep(int64_t a, int64_t b, int64_t d);

    int64_t a;
    int64_t b;
    PeriodDivisor divisor;
    uint64_t magic;
    uint64_t weightedMagic;
    bool splitProduct;
};

}  // namespace nuvela
