// Bar composition of the data-detail table.
//   BM_ComposeBars/<type>: 100,000 one-minute bars (about 280 trading days of a night and
//     day session market, oldest first) composed to one target period: 1 three minutes to
//     7 180 minutes, 8 week, 9 month, 10 year. The time of one call, copy of the result
//     included, is what a composed tab pays when its answer arrives.
#include "quotelist/ExtendsKLine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nuvela {
namespace {

constexpr std::size_t kBars = 100000;

// Trading minutes 09:00-11:30, 13:30-15:00 and 21:00-23:00 of consecutive weekdays.
std::vector<TKLine> oneMinuteBars() {
    constexpr int64_t kDay = 86400;
    constexpr int64_t kFirstDay = 3973536000;  // 2025-12-01 00:00 on the wire clock, a Monday
    const int64_t sessions[][2] = {{9 * 3600, 11 * 3600 + 1800}, {13 * 3600 + 1800, 15 * 3600}, {21 * 3600, 23 * 3600}};
    std::vector<TKLine> bars;
    bars.reserve(kBars);
    int64_t close = 70000;
    for (int64_t day = kFirstDay; bars.size() < kBars; day += kDay) {
        const int64_t weekday = ((day / kDay) % 7);  // 0 Monday: 1900-01-01 was one
        if (weekday >= 5) continue;
        for (const auto& session : sessions) {
            for (int64_t t = day + session[0]; t < day + session[1] && bars.size() < kBars; t += 60) {
                close += static_cast<int64_t>((bars.size() * 7919) % 21) - 10;
                bars.emplace_back(_tKLine{t, close - 5, close + 20, close - 25, close, 120000, 37, 2590000, close, 0});
            }
        }
    }
    return bars;
}

void BM_ComposeBars(benchmark::State& state) {
    static const std::vector<TKLine> bars = oneMinuteBars();
    const auto type = static_cast<int32_t>(state.range(0));
    std::size_t composed = 0;
    for (auto _ : state) {
        auto result = ExtendsKLine::composeKLine(2, type, bars);
        composed = result.size();
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    state.counters["bars_out"] = static_cast<double>(composed);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * bars.size()));
}
BENCHMARK(BM_ComposeBars)->DenseRange(kCompose3Minutes, kComposeYear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvela
