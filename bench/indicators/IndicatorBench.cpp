// Indicator computations on generated bars.
//   BM_Indicator/<NAME>/<bars>: a full computation and the value range of the newest
//     screen (96 bars), what a new history or a new indicator costs;
//   BM_IndicatorUpdate/<NAME>/<bars>: the newest bar changed (a live tick);
//   BM_SumBaseline_1M: a bare sum of 1,000,000 32-bit closes, the yardstick of the machine;
//   BM_<formula>_1M: one formula over 1,000,000 values (a full computation into an output
//     that already holds results, as a pane recomputes), and BM_<indicator>_1M one
//     indicator over 1,000,000 bars from columns built beforehand (as the chart shares them).
// ns_per_bar is the time per bar of one pass; x_baseline, of the 1M programs, is that time
// as a multiple of BM_SumBaseline_1M's, measured in the same run (run the baseline first:
// it is registered first; when it is filtered out, each program measures it itself).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "BarGenerator.h"
#include "indicators/compute/BarColumns.h"
#include "indicators/compute/DrawKlineCompute.h"
#include "indicators/compute/IndexAVCompute.h"
#include "indicators/compute/IndexBBIBOLLCompute.h"
#include "indicators/compute/IndexBBICompute.h"
#include "indicators/compute/IndexBIASCompute.h"
#include "indicators/compute/IndexBOLLCompute.h"
#include "indicators/compute/IndexCDPCompute.h"
#include "indicators/compute/IndexCloseCompute.h"
#include "indicators/compute/IndexDMACompute.h"
#include "indicators/compute/IndexDMICompute.h"
#include "indicators/compute/IndexENVCompute.h"
#include "indicators/compute/IndexKDJCompute.h"
#include "indicators/compute/IndexKLNACompute.h"
#include "indicators/compute/IndexMACDCompute.h"
#include "indicators/compute/IndexMDICompute.h"
#include "indicators/compute/IndexMIKECompute.h"
#include "indicators/compute/IndexMKLCompute.h"
#include "indicators/compute/IndexOpenCompute.h"
#include "indicators/compute/IndexPBXCompute.h"
#include "indicators/compute/IndexVolCompute.h"
#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {
namespace {

constexpr int32_t kScreen = 96;
constexpr int32_t kMillion = 1'000'000;

const std::vector<IndicatorBar>& bars(int32_t count)
{
    static const std::vector<IndicatorBar> b5000 = BarGenerator(5000).futures(5000, 1);
    static const std::vector<IndicatorBar> b50000 = BarGenerator(50000).futures(50000, 2);
    return count == 5000 ? b5000 : b50000;
}

const NSIntArray& millionCloses()
{
    static const NSIntArray closes = [] {
        NSIntArray series;
        for (const IndicatorBar& bar : BarGenerator(1'000'000).futures(kMillion, 2))
            series.addKLine(static_cast<int32_t>(bar.closePrice));
        return series;
    }();
    return closes;
}

void perBar(benchmark::State& state, int64_t count)
{
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_bar"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---------------------------------------------------------------------------------------
// The yardstick: a bare sum of the million closes.

int64_t sumOfCloses(const NSIntArray& closes)
{
    int64_t sum = 0;
    for (int32_t v : closes.getArray())
        sum += v;
    return sum;
}

// The multiples compare processor time of this thread, so that time slices the scheduler
// gives to other processes on a loaded machine count for neither side.
struct Clock {
    using duration = std::chrono::nanoseconds;
    static std::chrono::nanoseconds now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
};

// ns per bar of the baseline as BM_SumBaseline_1M last measured it; 0 before it ran.
double baselineNsPerBar = 0;

double measureBaselineNow()
{
    // The fastest of a few passes, as a benchmark program's figure would be.
    double best = 1e9;
    for (int k = 0; k < 50; ++k) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(sumOfCloses(millionCloses()));
        const std::chrono::duration<double, std::nano> took = Clock::now() - start;
        best = std::min(best, took.count() / kMillion);
    }
    return best;
}

void BM_SumBaseline_1M(benchmark::State& state)
{
    const NSIntArray& closes = millionCloses();
    const auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(sumOfCloses(closes));
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    baselineNsPerBar = took.count() / (static_cast<double>(state.iterations()) * kMillion);
    perBar(state, kMillion);
}
BENCHMARK(BM_SumBaseline_1M)->Unit(benchmark::kMicrosecond);

// Runs pass() in the benchmark loop and reports ns_per_bar and x_baseline.
template <typename Pass>
void millionBars(benchmark::State& state, Pass pass)
{
    if (baselineNsPerBar <= 0)
        baselineNsPerBar = measureBaselineNow();
    const auto start = Clock::now();
    for (auto _ : state)
        pass();
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    const double nsPerBar = took.count() / (static_cast<double>(state.iterations()) * kMillion);
    perBar(state, kMillion);
    state.counters["x_baseline"] = nsPerBar / baselineNsPerBar;
}

const std::vector<IndicatorBar>& millionBarRecords()
{
    static const std::vector<IndicatorBar> bars = BarGenerator(1'000'000).futures(kMillion, 2);
    return bars;
}

const BarColumns& millionColumns()
{
    static const BarColumns columns(millionBarRecords());
    return columns;
}

using Factory = std::function<std::unique_ptr<IndicatorCompute>()>;

void fullComputation(benchmark::State& state, const Factory& make)
{
    const std::vector<IndicatorBar>& b = bars(static_cast<int32_t>(state.range(0)));
    const int32_t n = static_cast<int32_t>(b.size());
    const auto indicator = make();
    for (auto _ : state) {
        indicator->calcuIndexValue(b);
        benchmark::DoNotOptimize(indicator->valueRange(b, n - kScreen, n));
    }
    perBar(state, n);
}

void lastBarUpdate(benchmark::State& state, const Factory& make)
{
    std::vector<IndicatorBar> b = bars(static_cast<int32_t>(state.range(0)));
    const auto indicator = make();
    indicator->calcuIndexValue(b);
    IndicatorBar& last = b.back();
    int64_t tick = 0;
    for (auto _ : state) {
        last.closePrice += (++tick & 1) ? 1 : -1;
        indicator->updateLastData(b);
        benchmark::DoNotOptimize(indicator->allSeries().data());
    }
}

void priceAverages(benchmark::State& state)
{
    const std::vector<IndicatorBar>& b = bars(static_cast<int32_t>(state.range(0)));
    const int32_t n = static_cast<int32_t>(b.size());
    DrawKlineCompute pane;
    for (auto _ : state) {
        pane.calcuAverages(b);
        benchmark::DoNotOptimize(pane.priceRange(b, n - kScreen, n));
    }
    perBar(state, n);
}

template <typename T>
Factory factory()
{
    return [] { return std::make_unique<T>(); };
}

const std::vector<std::pair<std::string, Factory>>& indicators()
{
    static const std::vector<std::pair<std::string, Factory>> all{
        {"AV", factory<IndexAVCompute>()},     {"BBI", factory<IndexBBICompute>()},
        {"BBIBOLL", factory<IndexBBIBOLLCompute>()}, {"BIAS", factory<IndexBIASCompute>()},
        {"BOLL", factory<IndexBOLLCompute>()}, {"CDP", factory<IndexCDPCompute>()},
        {"Close", factory<IndexCloseCompute>()}, {"DMA", factory<IndexDMACompute>()},
        {"DMI", factory<IndexDMICompute>()},   {"ENV", factory<IndexENVCompute>()},
        {"KDJ", factory<IndexKDJCompute>()},   {"KLNA", factory<IndexKLNACompute>()},
        {"MACD", factory<IndexMACDCompute>()}, {"MDI", factory<IndexMDICompute>()},
        {"MIKE", factory<IndexMIKECompute>()}, {"MKL", factory<IndexMKLCompute>()},
        {"Open", factory<IndexOpenCompute>()}, {"PBX", factory<IndexPBXCompute>()},
        {"Vol", factory<IndexVolCompute>()},
    };
    return all;
}

const bool registered = [] {
    for (const auto& [name, make] : indicators()) {
        benchmark::RegisterBenchmark(("BM_Indicator/" + name).c_str(), fullComputation, make)
            ->Arg(5000)
            ->Arg(50000)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_IndicatorUpdate/" + name).c_str(), lastBarUpdate, make)
            ->Arg(5000)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_Indicator/PriceAverages", priceAverages)
        ->Arg(5000)
        ->Arg(50000)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

void BM_MA_1M(benchmark::State& state)
{
    NSIntArray out;
    const NSIntArray& closes = millionCloses();
    millionBars(state, [&] {
        MA(closes, kMillion, 26, out);
        benchmark::DoNotOptimize(out.getArray().data());
    });
}
BENCHMARK(BM_MA_1M)->Unit(benchmark::kMillisecond);

void BM_EMA_1M(benchmark::State& state)
{
    NSIntArray out;
    const NSIntArray& closes = millionCloses();
    millionBars(state, [&] {
        extendEMA(closes, kMillion, 12, out, 0);
        benchmark::DoNotOptimize(out.getArray().data());
    });
}
BENCHMARK(BM_EMA_1M)->Unit(benchmark::kMillisecond);

void BM_STD_1M(benchmark::State& state)
{
    NSIntArray out;
    const NSIntArray& closes = millionCloses();
    millionBars(state, [&] {
        extendSTD(closes, kMillion, 26, out, 0);
        benchmark::DoNotOptimize(out.getArray().data());
    });
}
BENCHMARK(BM_STD_1M)->Unit(benchmark::kMillisecond);

// A whole indicator with its default parameters over the shared columns.
template <typename T>
void indicatorOverMillion(benchmark::State& state)
{
    const BarColumns& columns = millionColumns();
    T indicator;
    millionBars(state, [&] {
        indicator.calcuIndexValue(columns);
        benchmark::DoNotOptimize(indicator.series(0).getArray().data());
    });
}

void BM_MACD_1M(benchmark::State& state)
{
    indicatorOverMillion<IndexMACDCompute>(state);
}
BENCHMARK(BM_MACD_1M)->Unit(benchmark::kMillisecond);

void BM_KDJ_1M(benchmark::State& state)
{
    indicatorOverMillion<IndexKDJCompute>(state);
}
BENCHMARK(BM_KDJ_1M)->Unit(benchmark::kMillisecond);

void BM_BOLL_1M(benchmark::State& state)
{
    indicatorOverMillion<IndexBOLLCompute>(state);
}
BENCHMARK(BM_BOLL_1M)->Unit(benchmark::kMillisecond);

// The cost of building the shared columns from a million records, once per data change.
void BM_BarColumns_1M(benchmark::State& state)
{
    BarColumns columns;
    millionBars(state, [&] {
        columns.assign(millionBarRecords());
        benchmark::DoNotOptimize(columns.close().getArray().data());
    });
}
BENCHMARK(BM_BarColumns_1M)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvela
