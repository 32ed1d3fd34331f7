// The memory the K-line chart's three panes hold for a long history: the price pane, the
// volume pane and the MACD pane take 500,000 bars (as a history of that length gives them),
// and the heap bytes they hold afterwards, over the bars held, are the counter
// bytes_per_bar (the bars, their columns and every line the panes computed from them).
// The heap is counted by this program's own operator new and delete.
#include "charts/panes/IndicatorPane.h"
#include "charts/panes/PricePane.h"
#include "charts/panes/SharedBarColumns.h"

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

std::vector<_tKLine> bars(int32_t count) {
    std::vector<_tKLine> result;
    result.reserve(static_cast<std::size_t>(count));
    int64_t price = 50000;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t open = price;
        price += ((i * 7919) % 23) - 11;
        result.push_back({3974400000 + i * 60LL, open, std::max(open, price) + 9, std::min(open, price) - 7, price,
                          200000 + i, 1000 + (i * 37) % 900, 0, price, 0});
    }
    return result;
}

// The chart's panes on their shared bars, as the K-line chart holds them.
struct ChartPanes {
    SharedBarColumns shared;
    PricePane price{shared};
    std::unique_ptr<IndicatorPane> volume = IndicatorPane::volumePane(shared);
    std::unique_ptr<IndicatorPane> indicator = IndicatorPane::forMenuTag(20, shared, price);
};

void BM_KLineMemory(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    const std::vector<_tKLine> history = bars(count);
    double perBar = 0;
    for (auto _ : state) {
        const int64_t before = heapBytes.load();
        auto panes = std::make_unique<ChartPanes>();
        for (KLinePane* pane : {static_cast<KLinePane*>(&panes->price), static_cast<KLinePane*>(panes->indicator.get()),
                                static_cast<KLinePane*>(panes->volume.get())})
            pane->addData(history);
        perBar = static_cast<double>(heapBytes.load() - before) / count;
        benchmark::DoNotOptimize(panes->price.dataNum());
    }
    state.counters["bytes_per_bar"] = perBar;
}
BENCHMARK(BM_KLineMemory)->Arg(500000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvela
