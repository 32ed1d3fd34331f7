// The memory the K-line chart's three panes hold for a long history of 500,000 bars, as
// heap bytes per bar, counted by this program's own operator new and delete:
//   bytes_per_bar        everything the price, volume and MACD panes hold: the bars, their
//                        columns, every line computed from them and whatever the
//                        computations keep for the next bar;
//   bars_bytes_per_bar   the bars and their columns alone, held once for all three panes
//                        (three panes that compute nothing take the history).
#include "charts/panes/IndicatorPane.h"
#include "charts/panes/PricePane.h"
#include "charts/panes/SharedBarColumns.h"

#include "CountingHeap.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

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
    std::array<KLinePane*, 3> inOrder() { return {&price, indicator.get(), volume.get()}; }
};

// Three panes that draw only labels: what they hold is the bars.
struct BarePanes {
    SharedBarColumns shared;
    std::array<std::unique_ptr<IndicatorPane>, 3> panes{IndicatorPane::mdiPane(shared), IndicatorPane::mdiPane(shared),
                                                        IndicatorPane::mdiPane(shared)};
    std::array<KLinePane*, 3> inOrder() { return {panes[0].get(), panes[1].get(), panes[2].get()}; }
};

template <class Panes>
double heapPerBar(const std::vector<_tKLine>& history) {
    const int64_t before = bench::heapBytesInUse();
    auto panes = std::make_unique<Panes>();
    for (KLinePane* pane : panes->inOrder()) pane->addData(history);
    const int64_t held = bench::heapBytesInUse() - before;
    benchmark::DoNotOptimize(panes->inOrder()[0]->dataNum());
    return static_cast<double>(held) / static_cast<double>(history.size());
}

void BM_KLineMemory(benchmark::State& state) {
    const std::vector<_tKLine> history = bars(static_cast<int32_t>(state.range(0)));
    double bars = 0, total = 0;
    for (auto _ : state) {
        bars = heapPerBar<BarePanes>(history);
        total = heapPerBar<ChartPanes>(history);
    }
    state.counters["bytes_per_bar"] = total;
    state.counters["bars_bytes_per_bar"] = bars;
}
BENCHMARK(BM_KLineMemory)->Arg(500000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvela
