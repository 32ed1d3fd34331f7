// The day-tick pages under a busy day. BM_DayTickLoad: a 50,000-deal day taken in 34
// pages of 1500 (the last one short) and the look past the last page, which the server
// answers with nothing, merged and aggregated into the per-price table and the statistics
// once complete (milliseconds per load). BM_DayTickPush: a complete day of 50,000 deals over
// about 300 prices, then 1,000 volume pushes, each applied to the current quote, made into
// a deal, merged behind the day and taken by both tables; reports the median, the 99th
// percentile and the largest time per push (counters median_us, p99_us and max_us). A day
// that does not load whole, or pushes that do not all join it, end the run with an error
// ("ERROR OCCURRED" in the report), never with figures of something else.
#include "panels/record/DayTickLoad.h"
#include "marketday/PushDeal.h"
#include "panels/record/SellBuyPriceTable.h"
#include "panels/record/TransactionStatisticsTable.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TCurrentHQ.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace nuvela {
namespace {

constexpr int kDayDeals = 50'000;
constexpr int kPrices = 300;
constexpr int kPushes = 1'000;
constexpr int64_t kNine = 3'974'400'000 - 3'974'400'000 % 86400 + 9 * 3600;

std::vector<_tAcceptDailyHQ> dayDeals() {
    std::vector<_tAcceptDailyHQ> deals;
    deals.reserve(kDayDeals);
    for (int n = 1; n <= kDayDeals; ++n) {
        const int64_t price = 70000 + (n * 7919) % kPrices;
        deals.push_back({kNine + n / 4, 3LL * n, 90000 + (n % 13) - 6, price, 0, n % 3, (n + 1) % 3, 5, 6});
    }
    return deals;
}

// Pages as the history service sends them: 1500 deals each, the last one short.
std::vector<std::vector<_tAcceptDailyHQ>> pagesOf(const std::vector<_tAcceptDailyHQ>& deals) {
    std::vector<std::vector<_tAcceptDailyHQ>> pages;
    for (std::size_t first = 0; first <= deals.size(); first += DayTickLoad::kPageSize) {
        const std::size_t last = std::min(first + DayTickLoad::kPageSize, deals.size());
        pages.emplace_back(deals.begin() + static_cast<std::ptrdiff_t>(first), deals.begin() + static_cast<std::ptrdiff_t>(last));
    }
    return pages;
}

// Loads the day as the history service answers it: its pages in turn, then nothing for the
// windows past its last deal. True when the day is complete; `requests` counts the answers.
bool loadDay(DayTickLoad& load, const std::vector<std::vector<_tAcceptDailyHQ>>& pages, int& requests) {
    static const std::vector<_tAcceptDailyHQ> kPastTheDay;
    load.start();
    requests = 0;
    DayTickLoad::Next next = DayTickLoad::Next::AskPage;
    // A few windows past the day at most: a load that keeps asking is a fault, not a figure.
    for (std::size_t page = 0; next == DayTickLoad::Next::AskPage && page < pages.size() + 3; ++page, ++requests)
        next = load.takePage(load.window().begin, page < pages.size() ? pages[page] : kPastTheDay);
    return load.state() == DayTickLoad::State::Complete;
}

void BM_DayTickLoad(benchmark::State& state) {
    const auto pages = pagesOf(dayDeals());
    int requests = 0;
    for (auto _ : state) {
        DayTickLoad load;
        SellBuyPriceTable sellBuy;
        TransactionStatisticsTable statistics;
        const bool loaded = loadDay(load, pages, requests);
        sellBuy.catchUp(load.day().ticks());
        statistics.catchUp(load.day().ticks());
        benchmark::DoNotOptimize(sellBuy.rows().data());
        benchmark::DoNotOptimize(statistics.rows().data());
        if (!loaded || load.day().size() != static_cast<std::size_t>(kDayDeals) || sellBuy.rows().size() != kPrices) {
            state.SkipWithError("the day's deals did not load whole");
            break;
        }
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["requests"] = static_cast<double>(requests);
}
BENCHMARK(BM_DayTickLoad)->Unit(benchmark::kMillisecond);

void BM_DayTickPush(benchmark::State& state) {
    const auto pages = pagesOf(dayDeals());
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(kPushes) * 32);
    int requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DayTickLoad load;
        SellBuyPriceTable sellBuy;
        TransactionStatisticsTable statistics;
        if (!loadDay(load, pages, requests)) {
            state.ResumeTiming();
            state.SkipWithError("the day's deals did not load whole: no push would join them");
            break;
        }
        sellBuy.catchUp(load.day().ticks());
        statistics.catchUp(load.day().ticks());
        const _tAcceptDailyHQ& newest = load.day().ticks().back();
        _tCurrentHQ start;
        start.CodeIndex = 7;
        start.UpdateTime = newest.time;
        start.Accept_Vol = newest.acceptVol;
        start.Hold_Vol = newest.HoldVol;
        start.Last_Price = newest.newPrice;
        start.bspv[1] = {newest.newPrice - 1, 4, newest.newPrice + 1, 5};
        TCurrentHQ quote;
        quote.set_currentHQ(start);
        state.ResumeTiming();
        for (int push = 1; push <= kPushes; ++push) {
            const auto begin = std::chrono::steady_clock::now();
            const int second = 14 * 3600 + push;
            const int h = second / 3600, m = second / 60 % 60, s = second % 60;
            quote.resetTCurrentHQByHQType(QuoteFieldId::kVolume, start.Accept_Vol + 2 * push, h, m, s);
            quote.resetTCurrentHQByHQType(QuoteFieldId::kLast, 70000 + (push * 37) % kPrices, h, m, s);
            quote.resetTCurrentHQByHQType(QuoteFieldId::kOpenInterest, 90000 + push % 5, h, m, s);
            if (load.addPushed(*PushDeal::of(quote._currentHQ(), true, std::nullopt))) {
                sellBuy.catchUp(load.day().ticks());
                statistics.catchUp(load.day().ticks());
            }
            benchmark::DoNotOptimize(sellBuy.rows().data());
            benchmark::DoNotOptimize(statistics.rows().data());
            const auto end = std::chrono::steady_clock::now();
            samples.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        }
        if (load.day().size() != static_cast<std::size_t>(kDayDeals + kPushes)) {
            state.SkipWithError("not every pushed deal joined the day");
            break;
        }
    }
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[samples.size() * 99 / 100];
    state.counters["max_us"] = samples.back();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPushes);
}
BENCHMARK(BM_DayTickPush)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace nuvela
