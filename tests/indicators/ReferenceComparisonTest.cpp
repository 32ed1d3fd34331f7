// The optimised formulas and indicators against the straightforward implementation in
// ReferenceIndicators: identical results on many thousands of random series, among them
// values at the 32-bit limits, flat series, short series and periods longer than the
// series, computed at once, extended after a change of the newest values, and appended
// behind earlier results.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

#include "IndicatorTestSeries.h"
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BarGenerator.h"
#include "ReferenceIndicators.h"
#include "indicators/compute/BarColumns.h"
#include "indicators/compute/DrawKlineCompute.h"
#include "indicators/compute/IndexAVCompute.h"
#include "indicators/compute/IndexBBIBOLLCompute.h"
#include "indicators/compute/IndexBBICompute.h"
#include "indicators/compute/IndexBIASCompute.h"
#include "indicators/compute/IndexBOLLCompute.h"
#include "indicators/compute/IndexCDPCompute.h"
#include "indicators/compute/IndexDMACompute.h"
#include "indicators/compute/IndexDMICompute.h"
#include "indicators/compute/IndexENVCompute.h"
#include "indicators/compute/IndexKDJCompute.h"
#include "indicators/compute/IndexMACDCompute.h"
#include "indicators/compute/IndexMIKECompute.h"
#include "indicators/compute/IndexMKLCompute.h"
#include "indicators/compute/IndexPBXCompute.h"
#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {
namespace {

using Values = std::vector<int32_t>;
using Lines = std::vector<Values>;
using Bars = std::vector<IndicatorBar>;

// Random series of the shapes that break sliding sums, extremes and divisions.
class SeriesSource {
public:
    // A fixed seed makes the whole run repeatable with the same standard library. Each draw
    // advances the one generator, so adding or removing a draw changes all the cases that follow
    // it.
    explicit SeriesSource(uint32_t seed) : random(seed) {}

    // Both ends are included and low must not exceed high, so a caller drawing an index from an
    // empty series has to skip the draw.
    int32_t uniform(int32_t low, int32_t high)
    {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    }

    Values series()
    {
        // Mostly short: the warm-up and the windows longer than the series matter most.
        const int32_t count = uniform(0, 3) == 0 ? uniform(0, 8) : uniform(9, 160);
        Values v(static_cast<size_t>(count));
        switch (uniform(0, 5)) {
        case 0:  // a price walk
        {
            // The walk starts anywhere from 1000 to 400000, moves by at most 300 a bar and is held
            // at 1 or above, so these prices stay positive.
            int32_t price = uniform(1000, 400000);
            for (int32_t& x : v)
                x = price = std::max(1, price + uniform(-300, 300));
            break;
        }
        case 1:  // just below the largest 32-bit value
            // Two such values already add up to more than 32 bits can hold, so a window sum kept
            // in 32 bits would overflow.
            for (int32_t& x : v)
                x = INT32_MAX - uniform(0, 1000);
            break;
        case 2:  // just above the smallest
            for (int32_t& x : v)
                x = INT32_MIN + uniform(0, 1000);
            break;
        case 3:  // anywhere, both limits included
            // About one value in ten is exactly a limit; the others span the full range, so
            // neighbours can differ by more than a 32-bit difference can hold.
            for (int32_t& x : v)
                x = uniform(0, 9) == 0 ? (uniform(0, 1) ? INT32_MAX : INT32_MIN)
                                        : uniform(INT32_MIN, INT32_MAX);
            break;
        case 4:  // flat
            // One value throughout gives ties in each window and a deviation of zero.
            std::fill(v.begin(), v.end(), uniform(INT32_MIN, INT32_MAX));
            break;
        default:  // small values around zero (indicator differences)
            for (int32_t& x : v)
                x = uniform(-50, 50);
            break;
        }
        return v;
    }

    // Periods around the series length, the usual ones, the degenerate ones, and ones long
    // enough to leave the fast division's range.
    int32_t period(int32_t count)
    {
        // The entries built from the count cover a window that just fits, one that is too long by
        // a bar, and one far too long. For an empty series they become -1, 0, 1 and 7. 65536 is
        // the largest divisor PeriodDivisor handles, and 65537 the first it refuses.
        const int32_t choices[] = {-3, -1, 0, 1, 2, 3, 5, 9, 12, 26, count - 1, count, count + 1,
                                   count + 7, 65536, 65537, 100000};
        return choices[uniform(0, static_cast<int32_t>(std::size(choices)) - 1)];
    }

    // Functions take the source by reference for the sake of this state: a copy would hand out the
    // same numbers again.
    std::mt19937 random;
};

using indicator_test::seriesOf;

int32_t count(const Values& v)
{
    return static_cast<int32_t>(v.size());
}

// One formula in the form both implementations share.
using Extend = std::function<void(const NSIntArray&, int32_t n, int32_t N, NSIntArray&, int32_t from)>;

// Both functions write results from position `from` to n into a series that may already hold
// earlier ones, so the same pair serves for a full computation and for an update.
struct FormulaPair {
    const char* name;
    Extend optimised;
    Extend reference;
};

// SMA takes a weight besides the period, so lambdas fix it to fit the shared form. Each weight
// counts as a formula of its own and draws its own periods.
const std::vector<FormulaPair>& formulas()
{
    static const std::vector<FormulaPair> all{
        {"MA", extendMA, reference::extendMA},
        {"STD", extendSTD, reference::extendSTD},
        {"EMA", extendEMA, reference::extendEMA},
        {"HHV", extendHHV, reference::extendHHV},
        {"LLV", extendLLV, reference::extendLLV},
        {"REF", extendREF, reference::extendREF},
        // SMA with the weights the indicators use, a weight above the period, and none.
        {"SMA_M1", [](auto& x, int32_t n, int32_t N, auto& o, int32_t f) { extendSMA(x, n, N, 1, o, f); },
         [](auto& x, int32_t n, int32_t N, auto& o, int32_t f) { reference::extendSMA(x, n, N, 1, o, f); }},
        {"SMA_M3", [](auto& x, int32_t n, int32_t N, auto& o, int32_t f) { extendSMA(x, n, N, 3, o, f); },
         [](auto& x, int32_t n, int32_t N, auto& o, int32_t f) { reference::extendSMA(x, n, N, 3, o, f); }},
        {"SMA_M0", [](auto& x, int32_t n, int32_t N, auto& o, int32_t f) { extendSMA(x, n, N, 0, o, f); },
         [](auto& x, int32_t n, int32_t N, auto& o, int32_t f) { reference::extendSMA(x, n, N, 0, o, f); }},
    };
    return all;
}

TEST(ReferenceComparison, FormulasGiveTheReferenceResults)
{
    SeriesSource source(20240611);
    int64_t compared = 0;
    for (int32_t round = 0; round < 3000; ++round) {
        const Values values = source.series();
        const NSIntArray x = seriesOf(values);
        for (const FormulaPair& f : formulas()) {
            const int32_t N = source.period(count(values));
            // The two outputs are kept apart and live on into the update below, so each
            // implementation continues from its own earlier results.
            NSIntArray fast;
            NSIntArray slow;
            f.optimised(x, count(values), N, fast, 0);
            f.reference(x, count(values), N, slow, 0);
            ASSERT_EQ(fast.getArray(), slow.getArray()) << f.name << " N=" << N << " round " << round;

            // A live update: the values from `from` on change and the results from there on
            // are recomputed (the same as a fresh computation, except for REF's look-ahead).
            if (values.empty())
                continue;
            Values changed = values;
            // The range 0 to count - 1 needs at least one value, which is why empty series are
            // skipped before this draw. Position 0 is possible and means a complete recomputation
            // over old results.
            const int32_t from = source.uniform(0, count(values) - 1);
            // Roughly half the values from here on have some low bits flipped; the others jump
            // close to the largest 32-bit value, so a sum or extreme carried over from the old
            // values would show.
            for (int32_t i = from; i < count(changed); ++i)
                changed[i] = source.uniform(0, 1) ? changed[i] ^ 0x5a5a : INT32_MAX - i;
            // With no growth this is a pure change of existing values; otherwise one to three new
            // values come in the same call.
            const int32_t grown = source.uniform(0, 3);
            for (int32_t k = 0; k < grown; ++k)
                changed.push_back(source.uniform(INT32_MIN, INT32_MAX));
            const NSIntArray y = seriesOf(changed);
            // Only values from `from` on differ between x and y, so the results before it can
            // stand. Passing a later position than the first changed value would leave stale
            // results.
            f.optimised(y, count(changed), N, fast, from);
            f.reference(y, count(changed), N, slow, from);
            ASSERT_EQ(fast.getArray(), slow.getArray())
                << f.name << " N=" << N << " from " << from << " round " << round;
            ++compared;
        }
    }
    // 3000 rounds of nine formulas make 27000 comparisons, less those of empty series, about one
    // in 36. The bound catches a change to the source that would quietly skip most of the work.
    EXPECT_GT(compared, 20000);
}

TEST(ReferenceComparison, AppendingFormsAndReadsBeyondTheInputGiveTheReferenceResults)
{
    SeriesSource source(77);
    for (int32_t round = 0; round < 1500; ++round) {
        const Values values = source.series();
        const NSIntArray x = seriesOf(values);
        const int32_t N = source.period(count(values));
        // Results behind earlier ones, for a count beyond the input now and then.
        const int32_t n = count(values) + (source.uniform(0, 4) == 0 ? source.uniform(1, 5) : 0);
        // These stand in front of both outputs. A formula that took a previous result from before
        // its own start, or indexed its output from 0, would differ from the reference.
        const Values earlier{7, -7, INT32_MAX};
        // An ASSERT inside the lambda returns from the lambda alone, so the remaining formulas of
        // the round still run and one failure can be followed by others.
        const auto check = [&](const char* name, auto optimised, auto reference) {
            NSIntArray fast = seriesOf(earlier);
            NSIntArray slow = seriesOf(earlier);
            optimised(fast);
            reference(slow);
            ASSERT_EQ(fast.getArray(), slow.getArray()) << name << " N=" << N << " n=" << n;
        };
        check("STD", [&](NSIntArray& o) { STD(x, n, N, o); },
              [&](NSIntArray& o) { reference::appendSTD(x, n, N, o); });
        check("EMA", [&](NSIntArray& o) { EMA(x, n, N, o); },
              [&](NSIntArray& o) { reference::appendEMA(x, n, N, o); });
        check("SMA", [&](NSIntArray& o) { SMA(x, n, N, 2, o); },
              [&](NSIntArray& o) { reference::appendSMA(x, n, N, 2, o); });
        check("HHV", [&](NSIntArray& o) { HHV(x, n, N, o); },
              [&](NSIntArray& o) { reference::appendHHV(x, n, N, o); });
        check("LLV", [&](NSIntArray& o) { LLV(x, n, N, o); },
              [&](NSIntArray& o) { reference::appendLLV(x, n, N, o); });
        // MA empties its output first.
        check("MA", [&](NSIntArray& o) { MA(x, n, N, o); },
              [&](NSIntArray& o) { o.clean(); reference::extendMA(x, n, N, o, 0); });
    }
}

// Bars of the shapes the indicators meet: futures, a high-priced index, prices at the
// 32-bit limits, 64-bit fields whose low 32 bits are what the series hold, and flat bars.
Bars randomBars(SeriesSource& source, int32_t count)
{
    // The generators get their own seed from the source, so the bars follow from the test's seed
    // as well.
    const uint64_t seed = static_cast<uint64_t>(source.uniform(1, 1 << 30));
    switch (source.uniform(0, 4)) {
    case 0:
        return BarGenerator(seed).futures(count, source.uniform(0, 2));
    case 1:
        return BarGenerator(seed).weeklyIndex(count);
    case 2:
        return BarGenerator::flat(count, source.uniform(1, INT32_MAX));
    // Two of the five draws end here, giving bars of extreme prices without the usual order
    // between the fields.
    default: {
        const bool wide = source.uniform(0, 1) == 1;
        Bars bars(static_cast<size_t>(count));
        for (IndicatorBar& b : bars) {
            const auto price = [&] {
                // A wide price takes up to 40 bits, and its low 32 bits are a different number
                // from the whole: a draw of 2^24 shifted by 8 is 2^32, so with 5 added the series
                // holds just 5. The other kind stays within 100 of a 32-bit limit.
                return wide ? (int64_t{source.uniform(INT32_MIN, INT32_MAX)} << 8) + source.uniform(0, 255)
                            : int64_t{source.uniform(0, 1) ? INT32_MAX - source.uniform(0, 100)
                                                           : INT32_MIN + source.uniform(0, 100)};
            };
            // The four fields are drawn independently, so the high can lie below the low and the
            // close outside both. The lines must agree even then.
            b.openPrice = price();
            b.highPrice = price();
            b.lowPrice = price();
            b.closePrice = price();
        }
        return bars;
    }
    }
}

struct IndicatorMaker {
    // The name also selects the reference computation in indicatorLines, so it has to be one that
    // function knows and not just a label for messages.
    const char* name;
    std::function<std::unique_ptr<IndicatorCompute>(const kline_index_params&)> make;
    kline_index_params defaults;
    bool hasParams;
};

// Fits an indicator that is constructed from parameters and offers kDefaultParams. The default
// decides, slot by slot, which parameters the test varies.
template <typename T>
IndicatorMaker maker(const char* name)
{
    return {name, [](const kline_index_params& p) { return std::make_unique<T>(p); },
            T::kDefaultParams, true};
}

// For an indicator without parameters: the argument is ignored, and hasParams being false makes
// the test pass zeros to the reference.
template <typename T>
IndicatorMaker fixedMaker(const char* name)
{
    return {name, [](const kline_index_params&) { return std::make_unique<T>(); }, {}, false};
}

const std::vector<IndicatorMaker>& makers()
{
    static const std::vector<IndicatorMaker> all{
        maker<IndexAVCompute>("AV"),     maker<IndexBBICompute>("BBI"),
        maker<IndexBBIBOLLCompute>("BBIBOLL"), maker<IndexBIASCompute>("BIAS"),
        maker<IndexBOLLCompute>("BOLL"), fixedMaker<IndexCDPCompute>("CDP"),
        maker<IndexDMACompute>("DMA"),   maker<IndexDMICompute>("DMI"),
        maker<IndexENVCompute>("ENV"),   maker<IndexKDJCompute>("KDJ"),
        maker<IndexMACDCompute>("MACD"), maker<IndexMIKECompute>("MIKE"),
        maker<IndexMKLCompute>("MKL"),   fixedMaker<IndexPBXCompute>("PBX"),
    };
    return all;
}

using indicator_test::linesOf;

kline_index_params randomParams(SeriesSource& source, const kline_index_params& defaults)
{
    if (source.uniform(0, 2) == 0)
        return defaults;
    // A slot whose default is 0 stays 0. Any other gets a value from -2 to 2 in one case of five,
    // to reach zero and negative periods, and otherwise one from 1 to 40.
    const auto one = [&](int32_t d) { return d == 0 ? 0 : source.uniform(0, 4) == 0 ? source.uniform(-2, 2) : source.uniform(1, 40); };
    // A braced list is evaluated from left to right, so the draws keep a fixed order; as arguments
    // of a function call they could come in another order with another compiler.
    return {one(defaults.param0), one(defaults.param1), one(defaults.param2), one(defaults.param3)};
}

TEST(ReferenceComparison, IndicatorsGiveTheReferenceLines)
{
    SeriesSource source(31337);
    for (int32_t round = 0; round < 400; ++round) {
        // A quarter of the rounds have at most six bars, fewer than many of the periods, and no
        // bars at all is among them.
        const Bars bars = randomBars(source, source.uniform(0, 3) == 0 ? source.uniform(0, 6) : source.uniform(7, 220));
        // One set of columns serves all the indicators of the round, so an indicator that altered
        // it would spoil the lines of those after it.
        const BarColumns columns(bars);
        for (const IndicatorMaker& m : makers()) {
            const kline_index_params p = m.hasParams ? randomParams(source, m.defaults) : kline_index_params{};
            // Computed once from the whole series and used for all three comparisons below, so the
            // order in which the bars arrive must not matter.
            const Lines expected = reference::indicatorLines(m.name, p, bars);

            // Shared columns and the records themselves give the same lines.
            const auto onColumns = m.make(p);
            onColumns->calcuIndexValue(columns);
            ASSERT_EQ(linesOf(*onColumns), expected) << m.name << " round " << round;
            const auto onRecords = m.make(p);
            onRecords->calcuIndexValue(bars);
            ASSERT_EQ(linesOf(*onRecords), expected) << m.name << " round " << round;

            // Built bar by bar on columns the chart extends: a block, then appended bars, each
            // first seen with another close and then replaced.
            if (bars.empty())
                continue;
            const auto live = m.make(p);
            BarColumns growing;
            // The block leaves at least one bar for the live part. It may be 0, and then the
            // indicator starts from empty columns and gets its first bar through addData.
            const int32_t block = source.uniform(0, static_cast<int32_t>(bars.size()) - 1);
            growing.assign(std::span(bars).first(static_cast<size_t>(block)));
            live->calcuIndexValue(growing);
            // This is the record list as the chart would hold it; the columns are brought up to
            // date from it and never see the bars still to come.
            Bars shown(bars.begin(), bars.begin() + block);
            for (size_t i = static_cast<size_t>(block); i < bars.size(); ++i) {
                IndicatorBar opening = bars[i];
                // The flipped bits lie in the low 14, so the provisional close still differs after
                // the price is cut to 32 bits.
                opening.closePrice ^= 0x3c3c;
                shown.push_back(opening);
                // The columns have to take in the new bar before the indicator is called, since
                // the indicator reads its input from them. Both get i, the index of the first new
                // row.
                growing.update(shown, static_cast<int32_t>(i));
                live->addData(growing, static_cast<int32_t>(i));
                // The real bar replaces the provisional one, and again the columns come first.
                // Anything the indicator carried over from the provisional close, such as a
                // running sum or a smoothed value, has to be undone here, or it would spread into
                // later bars.
                shown.back() = bars[i];
                growing.update(shown, static_cast<int32_t>(i));
                live->updateLastData(growing);
            }
            // The lines are compared once, after the last bar, so an error in an earlier step is
            // seen if it is still in the lines by then.
            ASSERT_EQ(linesOf(*live), expected) << m.name << " live, round " << round;
        }
    }
}

TEST(ReferenceComparison, PriceAveragesGiveTheReferenceLines)
{
    SeriesSource source(4242);
    std::vector<int32_t> periods;
    // The periods come from the pane's own overlay table and in its order, so line k of the
    // reference belongs to average k of the pane.
    for (const valuecolorkey_struct& overlay : DrawKlineCompute::kOverlays)
        periods.push_back(overlay.vc_value);
    for (int32_t round = 0; round < 1000; ++round) {
        const Bars bars = randomBars(source, source.uniform(0, 3) == 0 ? source.uniform(0, 16) : source.uniform(17, 300));
        const Lines expected = reference::priceAverages(periods, bars);
        // Turns the pane's averages into plain vectors, the form in which the reference gives its
        // lines.
        const auto linesOfPane = [](const DrawKlineCompute& pane) {
            Lines lines;
            for (int32_t k = 0; k < pane.avCount(); ++k)
                lines.push_back(pane.averageSeries(k).getArray());
            return lines;
        };
        DrawKlineCompute whole;
        whole.calcuAverages(bars);
        ASSERT_EQ(linesOfPane(whole), expected) << "round " << round;

        // Live: a block, then each further bar appended with another close and replaced.
        DrawKlineCompute live;
        // Unlike in the indicator test, the block may be the whole series; the loop below then
        // does nothing and the check covers the block alone.
        const size_t block = bars.empty() ? 0 : static_cast<size_t>(source.uniform(0, static_cast<int32_t>(bars.size())));
        Bars shown(bars.begin(), bars.begin() + static_cast<std::ptrdiff_t>(block));
        BarColumns columns(shown);
        live.calcuAverages(columns);
        for (size_t i = block; i < bars.size(); ++i) {
            IndicatorBar opening = bars[i];
            // Negating moves the close to the far side of zero, so a window sum that kept the
            // provisional value would be far off.
            opening.closePrice = -opening.closePrice;
            shown.push_back(opening);
            columns.update(shown, static_cast<int32_t>(i));
            live.addData(columns, static_cast<int32_t>(i));
            shown.back() = bars[i];
            // Row i is rebuilt before updateLastData, which is told no index and works on the
            // newest row.
            columns.update(shown, static_cast<int32_t>(i));
            live.updateLastData(columns);
        }
        ASSERT_EQ(linesOfPane(live), expected) << "live, round " << round;
    }
}

TEST(BarColumns, HoldTheLow32BitsOfEachPrice)
{
    IndicatorBar bar;
    // The multiples of 2^32 fall away: 5 * 2^32 + 11 leaves 11, and -2^33 - 12 leaves -12. The
    // close, one above the largest 32-bit value, wraps round to the smallest.
    bar.openPrice = (int64_t{5} << 32) + 11;
    bar.highPrice = -(int64_t{1} << 33) - 12;
    bar.lowPrice = INT32_MIN;
    bar.closePrice = int64_t{INT32_MAX} + 1;
    bar.acceptVol = int64_t{1} << 40;
    // The bars are a temporary that is gone after this statement, so the checks below also show
    // that the columns hold values of their own.
    BarColumns columns(Bars{bar, bar});
    EXPECT_EQ(columns.count(), 2);
    EXPECT_EQ(columns.open().getArray(), (Values{11, 11}));
    EXPECT_EQ(columns.high().getArray(), (Values{-12, -12}));
    EXPECT_EQ(columns.low().getArray(), (Values{INT32_MIN, INT32_MIN}));
    EXPECT_EQ(columns.close().getArray(), (Values{INT32_MIN, INT32_MIN}));

    // An update keeps the rows before `from` and rebuilds the rest, also when shrinking.
    IndicatorBar other = bar;
    other.closePrice = 42;
    // Row 0 keeps its wrapped close, row 1 changes to 42 and row 2 is new, so one call both
    // replaces and appends.
    columns.update(Bars{bar, other, other}, 1);
    EXPECT_EQ(columns.close().getArray(), (Values{INT32_MIN, 42, 42}));
    // Starting from 0 with a single bar rebuilds that row and drops the other two. The count and
    // the open column are checked as well, since the columns must shrink together.
    columns.update(Bars{other}, 0);
    EXPECT_EQ(columns.close().getArray(), (Values{42}));
    EXPECT_EQ(columns.count(), 1);
    EXPECT_EQ(columns.open().getArray(), (Values{11}));
}

}  // namespace
}  // namespace nuvela
