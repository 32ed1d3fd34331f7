// The memory the day's deals hold in the day-tick list: a history answer of 50,000 deals,
// then 200,000 deals made from pushes, as a busy day under a flood gives them. The heap
// bytes the list holds afterwards (counted by this program's own operator new and delete),
// over the deals held, are the counter bytes_per_deal; pushed_bytes_per_deal counts only
// what the pushed deals added.
#include "panels/record/DayTickList.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<int64_t> heapBytes{0};

void* counted(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    heapBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    return block;
}

void release(void* block) noexcept {
    if (!block) return;
    heapBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }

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
        const int64_t before = heapBytes.load();
        auto day = std::make_unique<DayTickList>();
        day->load(history, 0);
        const int64_t loaded = heapBytes.load();
        for (int n = kHistoryDeals + 1; n <= kHistoryDeals + kPushedDeals; ++n) day->append(deal(n));
        const int64_t held = heapBytes.load();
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
