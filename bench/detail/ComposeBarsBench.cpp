// Bar composition, shared by the K-line chart and the data-detail table.
//   BM_ComposeBars/<period>: 100,000 base bars of the period's base kind composed to one
//     period of the catalogue, 11 (one minute) to 25 (one year): one-minute bars for 11 to
//     13, five-minute bars for 14 to 20, day bars for 21 to 25, oldest first, sessions
//     09:00-11:30, 13:30-15:00 and 21:00-23:00 of weekdays. 11, 14 and 21 show the base
//     bars as they are (the time of a copy). The time of one call, result included, is what
//     a page pays to compose the whole store again.
#include "charts/record/BarComposer.h"
#include "foundation/APKLineEx.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nuvela {
namespace {

constexpr std::size_t kBars = 100000;
constexpr int64_t kDay = 86400;
constexpr int64_t kFirstDay = 3973536000;  // 2025-12-01 00:00 on the wire clock, a Monday

_tKLine barAt(int64_t time, std::size_t index, int64_t& close) {
    close += static_cast<int64_t>((index * 7919) % 21) - 10;
    return _tKLine{time, close - 5, close + 20, close - 25, close, 120000, 37, 2590000, close, 0};
}

// Bars of `step` seconds in the trading sessions of consecutive weekdays.
std::vector<_tKLine> intradayBars(int64_t step) {
    const int64_t sessions[][2] = {{9 * 3600, 11 * 3600 + 1800}, {13 * 3600 + 1800, 15 * 3600}, {21 * 3600, 23 * 3600}};
    std::vector<_tKLine> bars;
    bars.reserve(kBars);
    int64_t close = 70000;
    for (int64_t day = kFirstDay; bars.size() < kBars; day += kDay) {
        if ((day / kDay) % 7 >= 5) continue;  // 0 Monday: 1900-01-01 was one
        for (const auto& session : sessions) {
            for (int64_t t = day + session[0]; t < day + session[1] && bars.size() < kBars; t += step)
                bars.push_back(barAt(t, bars.size(), close));
        }
    }
    return bars;
}

std::vector<_tKLine> dayBars() {
    std::vector<_tKLine> bars;
    bars.reserve(kBars);
    int64_t close = 70000;
    for (int64_t day = kFirstDay - 140000 * kDay; bars.size() < kBars; day += kDay) {
        if ((day / kDay) % 7 < 5) bars.push_back(barAt(day, bars.size(), close));
    }
    return bars;
}

const std::vector<_tKLine>& baseBars(int32_t hisKind) {
    static const std::vector<_tKLine> oneMinute = intradayBars(60);
    static const std::vector<_tKLine> fiveMinutes = intradayBars(300);
    static const std::vector<_tKLine> days = dayBars();
    return hisKind == 2 ? oneMinute : hisKind == 3 ? fiveMinutes : days;
}

void BM_ComposeBars(benchmark::State& state) {
    const auto period = static_cast<int32_t>(state.range(0));
    const APKLine* row = APKLineEx::getInstance().findAPKLineByKLinePeriodType(period);
    if (row == nullptr) {
        state.SkipWithError("no such period");
        return;
    }
    const std::vector<_tKLine>& bars = baseBars(row->hisKindType());
    const BarComposer composer(BarBucketRule::forPeriod(period), BarComposer::BarTime::FirstMember);
    std::size_t composed = 0;
    for (auto _ : state) {
        auto result = composer.compose(bars);
        composed = result.size();
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    state.counters["bars_out"] = static_cast<double>(composed);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * bars.size()));
}
BENCHMARK(BM_ComposeBars)->DenseRange(11, 25)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvela
