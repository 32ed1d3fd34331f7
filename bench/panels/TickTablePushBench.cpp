// The tick table under a busy day: 50,000 deals already in the day's list, then 1,000
// pushes that each move the volume; every push is applied to the current quote, makes its
// deal and brings the rows a panel of ordinary height shows up to date (as the panel does,
// through its row cache, which showed the loaded day before the first push). Reports the
// median, the 99th percentile and the slowest push (counters median_us, p99_us, max_us;
// each push at its best of the 20 rounds, see OperationSamples), the first push after the
// load included. Counter allocs_per_push: the heap allocations of the pushes, which should
// be none.
#include "marketday/DayTickList.h"
#include "marketday/PushDeal.h"
#include "panels/record/TickRows.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TCurrentHQ.h"

#include "CountingHeap.h"
#include "OperationSamples.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace nuvela {
namespace {

constexpr int kDayDeals = 50'000;
constexpr int kPushes = 1'000;
constexpr int kShownRows = 30;  // a 700 px page with the fields of a stock above
constexpr int64_t kNine = 3'974'400'000 - 3'974'400'000 % 86400 + 9 * 3600;

std::vector<_tAcceptDailyHQ> daySeries() {
    std::vector<_tAcceptDailyHQ> records{{kNine - 60, 0, 90000, 70000, 0, 0, 0, 0, 0}};
    for (int n = 1; n <= kDayDeals; ++n) {
        const int64_t price = 70000 + (n * 7919) % 41 - 20;
        records.push_back({kNine + n / 4, 3LL * n, 90000 + (n % 13) - 6, price, 0, n % 3, (n + 1) % 3, 5, 6});
    }
    return records;
}

void BM_TickTablePush(benchmark::State& state) {
    const std::vector<_tAcceptDailyHQ> records = daySeries();
    const TickRowContext context{1, 70000, 90000};
    bench::OperationSamples pushes;
    int64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DayTickList day;
        day.load(records, 0);
        TickRowCache table;
        TCurrentHQ quote;
        _tCurrentHQ start;
        start.CodeIndex = 7;
        start.UpdateTime = records.back().time;
        start.Accept_Vol = records.back().acceptVol;
        start.Hold_Vol = records.back().HoldVol;
        start.Last_Price = records.back().newPrice;
        quote.set_currentHQ(start);
        // The panel shows the loaded day before any push comes.
        benchmark::DoNotOptimize(table.build(day, kShownRows, context).data());
        state.ResumeTiming();
        pushes.startRound();
        const int64_t allocationsBefore = bench::heapAllocations();
        for (int push = 1; push <= kPushes; ++push) {
            pushes.begin();
            const int second = 14 * 3600 + push;
            quote.resetTCurrentHQByHQType(QuoteFieldId::kVolume, start.Accept_Vol + 2 * push, second / 3600,
                                          second / 60 % 60, second % 60);
            quote.resetTCurrentHQByHQType(QuoteFieldId::kLast, 70000 + push % 17, second / 3600, second / 60 % 60,
                                          second % 60);
            quote.resetTCurrentHQByHQType(QuoteFieldId::kOpenInterest, 90000 + push % 5, second / 3600,
                                          second / 60 % 60, second % 60);
            day.append(*PushDeal::of(quote._currentHQ(), true, std::nullopt));
            const std::vector<TickRow>& rows = table.build(day, kShownRows, context);
            benchmark::DoNotOptimize(rows.data());
            pushes.end();
        }
        allocations += bench::heapAllocations() - allocationsBefore;
        pushes.endRound();
    }
    pushes.report(state);
    state.counters["allocs_per_push"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations() * kPushes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPushes);
}
BENCHMARK(BM_TickTablePush)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace nuvela
