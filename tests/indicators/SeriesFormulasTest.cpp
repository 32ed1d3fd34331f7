/*
 * Checks the series formulas in three ways: against small worked examples, against definitions
 * re-added window by window on generated data, and by comparing a resumed computation with a full
 * one. Each of these is a parameterized suite whose cases hold callables, so inputs are built when
 * a test runs. Separate tests pin down how outputs are replaced or appended to, what happens when
 * input and output are one series, what reads outside the input yield, and that sums keep 64 bits.
 */
#include "indicators/compute/SeriesFormulas.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "IndicatorTestSeries.h"
#include <vector>

#include "BarGenerator.h"

namespace nuvela {
namespace {

using Values = std::vector<int32_t>;

using indicator_test::seriesOf;

// The formulas take their length as int32_t, so the cast is made in one place.
int32_t count(const Values& v)
{
    return static_cast<int32_t>(v.size());
}

// ---------------------------------------------------------------------------------------
// The documented examples, one row each.

struct ExampleCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<Values()> run;
    Values expected;
};

// A series function applied to a fresh output.
template <typename F>
std::function<Values()> onSeries(Values input, F f)
{
    // The values are captured by copy, because the case is stored when tests are registered and
    // run only later.
    return [input, f] {
        NSIntArray out;
        f(seriesOf(input), count(input), out);
        return out.getArray();
    };
}

// SUM works on plain arrays and fills an output that already has its full size, so it needs its
// own adapter. The 64-bit sums are narrowed for the comparison, which suits the small examples it
// is used for.
std::function<Values()> sumOf(Values input, int32_t N)
{
    return [input, N] {
        std::vector<int64_t> out(input.size());
        SUM(input, count(input), N, out);
        return Values(out.begin(), out.end());
    };
}

class FormulaExample : public testing::TestWithParam<ExampleCase> {};

// The formula runs here, inside the test, and not while the table is being built.
TEST_P(FormulaExample, GivesTheDocumentedResult)
{
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

using S = const NSIntArray&;
using O = NSIntArray&;

// Several rows fix edge cases: a window length that would divide by zero is taken as 1, a window
// longer than the series gives zeros, and division truncates toward zero. In
// STD_squares_beyond_32_bits the mean is 50000, the two squares add up to 5000000000, and the root
// 70710.67 is cut to 70710.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaExample,
    testing::Values(
        ExampleCase{"MA_N2", onSeries({10, 20, 30, 40}, [](S x, int32_t n, O o) { MA(x, n, 2, o); }),
                    {0, 15, 25, 35}},
        ExampleCase{"MA_N1", onSeries({10, 20, 30, 40}, [](S x, int32_t n, O o) { MA(x, n, 1, o); }),
                    {10, 20, 30, 40}},
        ExampleCase{"MA_N0_as_N1", onSeries({10, 20, 30, 40}, [](S x, int32_t n, O o) { MA(x, n, 0, o); }),
                    {10, 20, 30, 40}},
        ExampleCase{"MA_window_longer_than_series",
                    onSeries({10, 20, 30, 40}, [](S x, int32_t n, O o) { MA(x, n, 5, o); }), {0, 0, 0, 0}},
        ExampleCase{"MA_truncates_toward_zero",
                    onSeries({-3, -4}, [](S x, int32_t n, O o) { MA(x, n, 2, o); }), {0, -3}},
        ExampleCase{"MA_negative_N_gives_zeros",
                    onSeries({10, 20}, [](S x, int32_t n, O o) { MA(x, n, -2, o); }), {0, 0}},
        ExampleCase{"STD_N8", onSeries({2, 4, 4, 4, 5, 5, 7, 9}, [](S x, int32_t n, O o) { STD(x, n, 8, o); }),
                    {0, 0, 0, 0, 0, 0, 0, 2}},
        ExampleCase{"STD_squares_beyond_32_bits",
                    onSeries({0, 100000}, [](S x, int32_t n, O o) { STD(x, n, 2, o); }), {0, 70710}},
        ExampleCase{"EMA_N3", onSeries({100, 110}, [](S x, int32_t n, O o) { EMA(x, n, 3, o); }), {100, 105}},
        ExampleCase{"EMA_N_minus_one_as_N1",
                    onSeries({100, 110}, [](S x, int32_t n, O o) { EMA(x, n, -1, o); }), {100, 110}},
        ExampleCase{"SMA_N3_M1", onSeries({100, 110}, [](S x, int32_t n, O o) { SMA(x, n, 3, 1, o); }),
                    {100, 103}},
        ExampleCase{"SMA_N0_as_N1", onSeries({100, 110}, [](S x, int32_t n, O o) { SMA(x, n, 0, 1, o); }),
                    {100, 110}},
        ExampleCase{"HHV_N2", onSeries({5, 1, 7, 3}, [](S x, int32_t n, O o) { HHV(x, n, 2, o); }), {5, 5, 7, 7}},
        ExampleCase{"LLV_N2", onSeries({5, 1, 7, 3}, [](S x, int32_t n, O o) { LLV(x, n, 2, o); }), {5, 1, 1, 3}},
        ExampleCase{"HHV_N0_is_the_input",
                    onSeries({5, 1, 7, 3}, [](S x, int32_t n, O o) { HHV(x, n, 0, o); }), {5, 1, 7, 3}},
        ExampleCase{"REF_N1", onSeries({1, 2, 3, 4}, [](S x, int32_t n, O o) { REF(x, n, 1, o); }), {1, 1, 2, 3}},
        ExampleCase{"REF_N0", onSeries({1, 2, 3, 4}, [](S x, int32_t n, O o) { REF(x, n, 0, o); }), {1, 2, 3, 4}},
        ExampleCase{"SUM_N2", sumOf({1, 2, 3, 4}, 2), {1, 3, 5, 7}},
        ExampleCase{"SUM_N0_cumulative", sumOf({1, 2, 3, 4}, 0), {1, 3, 6, 10}},
        ExampleCase{"MAX1", [] {
                        // Each value is compared with the fixed 0: -1 becomes 0 and 5 stays.
                        Values out(2);
                        MAX1(Values{-1, 5}, 2, 0, out);
                        return out;
                    },
                    {0, 5}},
        ExampleCase{"MAX2", [] {
                        // The two inputs are compared index by index: max(1, 4) = 4 and max(9, 2)
                        // = 9.
                        Values out(2);
                        MAX2(Values{1, 9}, Values{4, 2}, 2, out);
                        return out;
                    },
                    {4, 9}},
        ExampleCase{"REF_negative_N_shifts_forward",
                    onSeries({1, 2, 3, 4}, [](S x, int32_t n, O o) { REF(x, n, -2, o); }), {3, 4, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A second call tells replacing from appending: MA still holds 2 results, while the others hold 4.
// The second EMA pair begins at 100 again, so an appended run does not continue from the 105
// before it.
TEST(FormulaOutputs, MAReplacesItsOutputWhileTheOthersAppend)
{
    const NSIntArray x = seriesOf({100, 110});
    NSIntArray ma, ema, sma, std2, hhv, ref;
    for (int k = 0; k < 2; ++k) {
        MA(x, 2, 2, ma);
        EMA(x, 2, 3, ema);
        SMA(x, 2, 3, 1, sma);
        STD(x, 2, 2, std2);
        HHV(x, 2, 2, hhv);
        REF(x, 2, 1, ref);
    }
    EXPECT_EQ(ma.getArray(), (Values{0, 105}));
    EXPECT_EQ(ema.getArray(), (Values{100, 105, 100, 105}));
    EXPECT_EQ(sma.getArray(), (Values{100, 103, 100, 103}));
    // The mean is 105 and the squares add up to 25 + 25 = 50; divided by N - 1 = 1, the root 7.07
    // becomes 7.
    EXPECT_EQ(std2.getArray(), (Values{0, 7, 0, 7}));
    EXPECT_EQ(hhv.getArray(), (Values{100, 110, 100, 110}));
    EXPECT_EQ(ref.getArray(), (Values{100, 100, 100, 100}));
}

// A length of 0 or below yields no results. MA still empties its output, because it replaces,
// while a function that appends has nothing to add.
TEST(FormulaOutputs, NoResultsLeaveOutputsUnchangedExceptMA)
{
    const NSIntArray x = seriesOf({1, 2});
    const Values before{7, 8};
    NSIntArray ma = seriesOf(before), ema = seriesOf(before), sma = seriesOf(before),
               std2 = seriesOf(before), llv = seriesOf(before), ref = seriesOf(before);
    MA(x, 0, 2, ma);
    EMA(x, 0, 3, ema);
    SMA(x, 0, 3, 1, sma);
    STD(x, 0, 2, std2);
    LLV(x, 0, 2, llv);
    REF(x, -1, 1, ref);
    EXPECT_EQ(ma.dataCount(), 0);
    for (const NSIntArray* out : {&ema, &sma, &std2, &llv, &ref})
        EXPECT_EQ(out->getArray(), before);

    // SUM writes into a caller's array, so the old contents show that nothing was stored.
    std::vector<int64_t> sums{7, 8};
    SUM(Values{1, 2}, -1, 1, sums);
    EXPECT_EQ(sums, (std::vector<int64_t>{7, 8}));
}

// Covers both ways of sharing a series: EMA appends to its own input, and extendMA overwrites it
// from the start.
TEST(FormulaOutputs, AnOutputThatIsItsOwnInputReadsTheOldValues)
{
    NSIntArray x = seriesOf({100, 110});
    EMA(x, 2, 3, x);
    EXPECT_EQ(x.getArray(), (Values{100, 110, 100, 105}));

    NSIntArray y = seriesOf({10, 20, 30, 40});
    // Reading values already overwritten would show at index 1: the first result, 0, would replace
    // 10 and give (0 + 20) / 2 = 10 where 15 is right.
    extendMA(y, 4, 2, y, 0);
    EXPECT_EQ(y.getArray(), (Values{0, 15, 25, 35}));
}

TEST(FormulaOutputs, ReadsBeyondTheInputAreZeroAndCounted)
{
    // The counter is static and shared by all series, so it is reset before each part that checks
    // it.
    NSIntArray::resetOutOfRangeReads();
    NSIntArray ma;
    MA(seriesOf({10, 20}), 4, 1, ma);
    EXPECT_EQ(ma.getArray(), (Values{10, 20, 0, 0}));
    // Indexes 2 and 3 lie outside the input. The check is a lower bound, because a formula may
    // read the same index more than once.
    EXPECT_GE(NSIntArray::outOfRangeReads(), 2u);

    // A negative shift reads ahead.
    NSIntArray::resetOutOfRangeReads();
    NSIntArray ahead;
    REF(seriesOf({1, 2, 3}), 3, -1, ahead);
    EXPECT_EQ(ahead.getArray(), (Values{2, 3, 0}));
    // Only index 2 reads outside, at index 3, so here the count is exact.
    EXPECT_EQ(NSIntArray::outOfRangeReads(), 1u);
}

// ---------------------------------------------------------------------------------------
// Sums in 64 bits: windows whose 32-bit sums wrap still give their true means.

TEST(FormulaWidths, SumsOfLargeValuesDoNotWrap)
{
    // Two of these already add up to 4,000,000,000, above the 32-bit limit of 2,147,483,647, while
    // each mean still fits.
    const Values big{2'000'000'000, 2'000'000'000, 2'100'000'000};
    NSIntArray ma;
    MA(seriesOf(big), 3, 2, ma);
    EXPECT_EQ(ma.getArray(), (Values{0, 2'000'000'000, 2'050'000'000}));

    std::vector<int64_t> sums(3);
    SUM(big, 3, 2, sums);
    EXPECT_EQ(sums, (std::vector<int64_t>{2'000'000'000, 4'000'000'000, 4'100'000'000}));

    // EMA's weighted sum (2x + 2y) exceeds 32 bits; its mean does not.
    NSIntArray ema;
    EMA(seriesOf(big), 3, 3, ema);
    EXPECT_EQ(ema.getArray(), (Values{2'000'000'000, 2'000'000'000, 2'050'000'000}));
}

// ---------------------------------------------------------------------------------------
// Against the definitions, written out literally (each window re-added, 64-bit sums), on
// generated prices, a weekly index series and extreme values.

int64_t at(const Values& x, int64_t i)
{
    // Gives 0 outside the series, as the formulas do, so a window may reach back before index 0.
    // The 64-bit return type keeps differences between extreme values from overflowing.
    return i >= 0 && i < count(x) ? x[static_cast<size_t>(i)] : 0;
}

// The window is added up even where it is incomplete; the sum is then dropped in favour of 0 for i
// < N - 1.
Values referenceMA(const Values& x, int32_t N)
{
    if (N == 0)
        N = 1;
    Values y;
    for (int32_t i = 0; i < count(x); ++i) {
        int64_t sum = 0;
        for (int64_t j = int64_t{i} - N + 1; j <= i; ++j)
            sum += at(x, j);
        y.push_back(i < N - 1 ? 0 : static_cast<int32_t>(sum / N));
    }
    return y;
}

// Needs N of at least 2, because it divides by N - 1. The mean is the truncated one from
// referenceMA, so deviations are measured from a whole number.
Values referenceSTD(const Values& x, int32_t N)
{
    Values y;
    const Values means = referenceMA(x, N);
    for (int32_t i = 0; i < count(x); ++i) {
        if (i < N - 1) {
            y.push_back(0);
            continue;
        }
        uint64_t s = 0;
        for (int32_t j = i - N + 1; j <= i; ++j) {
            // The absolute difference is taken in 64 bits: INT32_MAX and INT32_MIN lie almost 2^32
            // apart. Sums of such squares can pass 2^64, and unsigned arithmetic wraps there
            // without undefined behaviour.
            const uint64_t d = static_cast<uint64_t>(std::llabs(at(x, j) - means[i]));
            s += d * d;
        }
        y.push_back(static_cast<int32_t>(std::sqrt(static_cast<double>(s / (N - 1)))));
    }
    return y;
}

// The window is cut at index 0 and not filled with zeros, which would win as the minimum of
// positive prices.
Values referenceExtreme(const Values& x, int32_t N, bool highest)
{
    Values y;
    for (int32_t i = 0; i < count(x); ++i) {
        int64_t v = x[i];
        for (int32_t j = std::max(0, i - N + 1); j <= i; ++j)
            v = highest ? std::max<int64_t>(v, x[j]) : std::min<int64_t>(v, x[j]);
        y.push_back(static_cast<int32_t>(v));
    }
    return y;
}

std::vector<int64_t> referenceSUM(const Values& x, int32_t N)
{
    std::vector<int64_t> y;
    for (int32_t i = 0; i < count(x); ++i) {
        int64_t sum = 0;
        // N = 0 means no window, so each sum runs from the first value.
        for (int32_t j = N == 0 ? 0 : std::max(0, i - N + 1); j <= i; ++j)
            sum += x[j];
        y.push_back(sum);
    }
    return y;
}

Values closesOf(const std::vector<IndicatorBar>& bars)
{
    Values closes;
    for (const IndicatorBar& bar : bars)
        closes.push_back(static_cast<int32_t>(bar.closePrice));
    return closes;
}

// Mixes both ends of the 32-bit range with scattered values, chosen by the close modulo 7. The
// other closes are multiplied and cut to their low 32 bits: 9999 leaves remainder 3 and becomes
// 6,135,056,433 - 2^32 = 1,840,089,137. The fixed seed makes the data repeatable.
Values extremes()
{
    BarGenerator generator(99);
    Values v;
    for (const IndicatorBar& bar : generator.futures(300, 0))
        v.push_back(static_cast<int32_t>((bar.closePrice % 7 == 0) ? INT32_MAX
                                         : (bar.closePrice % 7 == 1) ? INT32_MIN
                                         : bar.closePrice * 613'567));
    return v;
}

struct DataCase {
    const char* name;
    // A plain function pointer is enough, since extremes and the lambdas without captures convert
    // to it. The data is generated when the test calls it.
    Values (*values)();
};

class FormulaReference : public testing::TestWithParam<DataCase> {};

TEST_P(FormulaReference, MatchesTheDefinitions)
{
    const Values x = GetParam().values();
    const NSIntArray series = seriesOf(x);
    // The shortest data set has 300 values, so even a window of 60 fills and then slides many
    // times.
    for (int32_t N : {1, 2, 5, 14, 26, 60}) {
        SCOPED_TRACE(N);
        NSIntArray out;
        MA(series, count(x), N, out);
        EXPECT_EQ(out.getArray(), referenceMA(x, N));
        // referenceSTD divides by N - 1, so N = 1 is left out.
        if (N >= 2) {
            // These functions append, so the previous results have to be cleared first. MA above
            // needs no such step.
            out.clean();
            STD(series, count(x), N, out);
            EXPECT_EQ(out.getArray(), referenceSTD(x, N));
        }
        out.clean();
        HHV(series, count(x), N, out);
        EXPECT_EQ(out.getArray(), referenceExtreme(x, N, true));
        out.clean();
        LLV(series, count(x), N, out);
        EXPECT_EQ(out.getArray(), referenceExtreme(x, N, false));
        std::vector<int64_t> sums(x.size());
        SUM(x, count(x), N, sums);
        EXPECT_EQ(sums, referenceSUM(x, N));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Data, FormulaReference,
    testing::Values(DataCase{"futures_2_decimals", [] { return closesOf(BarGenerator(1).futures(5000, 2)); }},
                    DataCase{"weekly_index", [] { return closesOf(BarGenerator(2).weeklyIndex(400)); }},
                    DataCase{"extreme_values", extremes}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the data set itself: if the generated index values became small, the weekly_index case
// would still pass but no longer exercise wide sums. Seed and length must match that case.
TEST(FormulaReference, WeeklyIndexIsDataWhere32BitSumsWrap)
{
    const Values x = closesOf(BarGenerator(2).weeklyIndex(400));
    const std::vector<int64_t> sums = referenceSUM(x, 2);
    EXPECT_GT(*std::max_element(sums.begin(), sums.end()), int64_t{INT32_MAX});
}

// ---------------------------------------------------------------------------------------
// The extend forms: keeping a prefix and computing the rest equals a full computation, when
// the input grew and its last kept value changed.

struct ExtendCase {
    const char* name;
    // The last argument is the number of leading results to keep. extend and full must use the
    // same window, or the comparison means nothing.
    std::function<void(const NSIntArray&, int32_t, NSIntArray&, int32_t)> extend;
    std::function<void(const NSIntArray&, int32_t, NSIntArray&)> full;
};

class FormulaExtend : public testing::TestWithParam<ExtendCase> {};

// Imitates live data: a last bar that changes and new bars that follow. With kept = 26, results 0
// to 24 stay, 25 is recomputed from the corrected value, and 26 to 399 are new.
TEST_P(FormulaExtend, EqualsAFullComputation)
{
    const ExtendCase& c = GetParam();
    const Values all = closesOf(BarGenerator(3).futures(400, 1));
    // 25, 26 and 27 surround the 26-value window of MA and STD, 0 and 1 keep nothing, and 400
    // changes the last value without adding one.
    for (int32_t kept : {0, 1, 5, 25, 26, 27, 399, 400}) {
        SCOPED_TRACE(kept);
        // Results computed while the input held `kept` values, the last one different.
        Values before(all.begin(), all.begin() + kept);
        // The wrong last value makes the last result stale for formulas that read it, so a resume
        // that started one index too late would be noticed.
        if (kept > 0)
            before.back() += 17;
        NSIntArray out;
        c.extend(seriesOf(before), kept, out, 0);
        // The last kept value changes and the rest arrives: recompute from it.
        const int32_t from = std::max(kept - 1, 0);
        c.extend(seriesOf(all), count(all), out, from);

        NSIntArray fresh;
        c.full(seriesOf(all), count(all), fresh);
        EXPECT_EQ(out.getArray(), fresh.getArray());
    }
}

// Asks to keep 60 results when only 10 exist. The computation has to start at index 10, or indexes
// 10 to 59 would be missing or wrong.
TEST_P(FormulaExtend, ComputesFromWhereFewerKeptResultsEnd)
{
    const ExtendCase& c = GetParam();
    const Values all = closesOf(BarGenerator(4).futures(100, 0));
    NSIntArray out;
    c.extend(seriesOf(all), 10, out, 0);
    c.extend(seriesOf(all), count(all), out, 60);
    NSIntArray fresh;
    c.full(seriesOf(all), count(all), fresh);
    EXPECT_EQ(out.getArray(), fresh.getArray());
}

INSTANTIATE_TEST_SUITE_P(
    Functions, FormulaExtend,
    testing::Values(
        ExtendCase{"MA", [](S x, int32_t n, O o, int32_t f) { extendMA(x, n, 26, o, f); },
                   [](S x, int32_t n, O o) { MA(x, n, 26, o); }},
        ExtendCase{"STD", [](S x, int32_t n, O o, int32_t f) { extendSTD(x, n, 26, o, f); },
                   [](S x, int32_t n, O o) { STD(x, n, 26, o); }},
        ExtendCase{"EMA", [](S x, int32_t n, O o, int32_t f) { extendEMA(x, n, 12, o, f); },
                   [](S x, int32_t n, O o) { EMA(x, n, 12, o); }},
        ExtendCase{"SMA", [](S x, int32_t n, O o, int32_t f) { extendSMA(x, n, 3, 1, o, f); },
                   [](S x, int32_t n, O o) { SMA(x, n, 3, 1, o); }},
        ExtendCase{"HHV", [](S x, int32_t n, O o, int32_t f) { extendHHV(x, n, 9, o, f); },
                   [](S x, int32_t n, O o) { HHV(x, n, 9, o); }},
        ExtendCase{"LLV", [](S x, int32_t n, O o, int32_t f) { extendLLV(x, n, 9, o, f); },
                   [](S x, int32_t n, O o) { LLV(x, n, 9, o); }},
        ExtendCase{"REF", [](S x, int32_t n, O o, int32_t f) { extendREF(x, n, 6, o, f); },
                   [](S x, int32_t n, O o) { REF(x, n, 6, o); }},
        ExtendCase{"SUM",
                   [](S x, int32_t n, O o, int32_t f) {
                       // Plain arrays: the output keeps its earlier sums in place, and
                       // the caller knows how many there are.
                       f = std::min(f, o.dataCount());
                       std::vector<int64_t> sums(o.getArray().begin(), o.getArray().end());
                       // extendSUM fills an array that already has its final length, so the copy
                       // is enlarged to n before the call; the sums kept from before stay at its
                       // front.
                       sums.resize(static_cast<size_t>(n));
                       extendSUM(x.getArray(), n, 14, sums, f);
                       // The whole result is written back, because the kept sums were only copied
                       // out. Both this path and the full one narrow in the same way, so they stay
                       // comparable.
                       o.clean();
                       for (int64_t s : sums)
                           o.addKLine(static_cast<int32_t>(s));
                   },
                   [](S x, int32_t n, O o) {
                       std::vector<int64_t> sums(static_cast<size_t>(n));
                       SUM(x.getArray(), n, 14, sums);
                       for (int64_t s : sums)
                           o.addKLine(static_cast<int32_t>(s));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvela
