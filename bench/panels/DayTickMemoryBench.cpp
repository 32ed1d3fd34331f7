// The memory the day's deals hold in the day-tick list: a history answer of 50,000 deals,
// then 200,000 deals made from pushes, as a busy day under a flood gives them. The heap
// bytes the list holds afterwards (counted by this program's own operator new and delete),
// over the deals held, are the counter bytes_per_deal; pushed_bytes_per_deal counts only
// what the pushed deals added.
#include "marketday/DayTickList.h"

#include "CountingHeap.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace nuvela {
namespace {

constexpr int kHistoryDeals = 50'000;
constexpr int kPushedDeals = 200'000;
constexpr int64_t kNine = 3'974'400'000 - 3'974'400'000 % 86400 + 9 * 3600;

_tAcceptDailyHQ deal(int n) {
    return {kNine + n / 4, 3LL * n, 90000 + (n % 13) - 6, 70000 + (n * 7919) % 41 - 20, n % 3 - 1, n % 3, (n + 1) % 3, 5 + n % 4, 6};
}

void BM_DayTickMemory(benchmark::State& state) {
    std::vector<_tAcceptDailyHQ> history{{kNine - 60, 0, 90000, 70000, 0, 0, 0, 0, 0}};
    for (int n = 1; n <= kHistoryDeals; ++n) history.push_back(deal(n));
    double perDeal = 0, perPushed = 0;
    for (auto _ : state) {
        const int64_t before = bench::heapBytesInUse();
        auto day = std::make_unique<DayTickList>();
        day->load(history, 0);
        const int64_t loaded = bench::heapBytesInUse();
        for (int n = kHistoryDeals + 1; n <= kHistoryDeals + kPushedDeals; ++n) day->append(deal(n));
        const int64_t held = bench::heapBytesInUse();
        perDeal = static_cast<double>(held - before) / static_cast<double>(day->size());
        perPushed = static_cast<double>(held - loaded) / kPushedDeals;
        benchmark::DoNotOptimize(day->size());
    }
    state.counters["bytes_per_deal"] = perDeal;
    state.counters["pushed_bytes_per_deal"] = perPushed;
}
BENCHMARK(BM_DayTickMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvela
