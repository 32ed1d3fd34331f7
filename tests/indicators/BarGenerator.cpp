/*
 * Builds synthetic bar series from a 64-bit state that the seed alone sets. The futures and weekly
 * series are random walks: each bar opens near the previous close, and its high and low are laid
 * around the body afterwards. Each draw advances the shared state, so a second call on one
 * generator continues the sequence, and adding, dropping or reordering a draw changes the bars
 * after it. The flat series draws nothing.
 */
#include "BarGenerator.h"

#include <algorithm>

namespace nuvela {
namespace {

// 2024-01-02 09:00 in seconds since 1900.
constexpr int64_t kFirstBarTime = 1704157200 + 2208988800LL;

int64_t power10(int32_t decimals)
{
    int64_t p = 1;
    for (int32_t k = 0; k < decimals; ++k)
        p *= 10;
    return p;
}

}  // namespace

uint64_t BarGenerator::next()
{
    // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Needs low <= high. Both ends can come up: between(0, 19) has a span of 20, so it gives 0 one
// time in about 20.
int64_t BarGenerator::between(int64_t low, int64_t high)
{
    const uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int64_t>(next() % span);
}

std::vector<IndicatorBar> BarGenerator::futures(int32_t count, int32_t decimals)
{
    const int64_t unit = power10(decimals);
    const int64_t base = 3500 * unit;
    // Largest open-to-close step, half a percent of the base: 17 for decimals 0 (3500 / 200), 1750
    // for decimals 2.
    const int64_t move = std::max<int64_t>(base / 200, 2);
    std::vector<IndicatorBar> bars;
    bars.reserve(static_cast<size_t>(std::max(count, 0)));
    int64_t close = base;
    int64_t hold = 120000;
    for (int32_t i = 0; i < count; ++i) {
        IndicatorBar bar;
        bar.time = kFirstBarTime + 60LL * i;
        if (between(0, 19) == 0) {
            bar.openPrice = bar.highPrice = bar.lowPrice = bar.closePrice = close;
        } else {
            bar.openPrice = close + between(-move / 4, move / 4);
            bar.closePrice = bar.openPrice + between(-move, move);
            // Keep the walk within a plausible band around the base price.
            bar.closePrice = std::clamp(bar.closePrice, base / 2, base * 2);
            // The wicks come after the clamp, so high and low enclose the close that is finally
            // stored.
            bar.highPrice = std::max(bar.openPrice, bar.closePrice) + between(0, move / 2);
            bar.lowPrice = std::min(bar.openPrice, bar.closePrice) - between(0, move / 2);
        }
        bar.acceptVol = between(0, 9) == 0 ? 0 : between(1, 5000);
        hold = std::max<int64_t>(hold + between(-300, 300), 0);
        bar.holdVol = hold;
        // Multiplied before dividing, to keep the decimals: 100 lots at 350000 with unit 100 give
        // 3500000.
        bar.acceptMoney = bar.acceptVol * bar.closePrice * 10 / unit;
        bar.avPrice = (bar.highPrice + bar.lowPrice) / 2;
        close = bar.closePrice;
        bars.push_back(bar);
    }
    return bars;
}

std::vector<IndicatorBar> BarGenerator::weeklyIndex(int32_t count)
{
    constexpr int64_t kBase = 1'400'000'000;
    std::vector<IndicatorBar> bars;
    bars.reserve(static_cast<size_t>(std::max(count, 0)));
    int64_t close = kBase;
    for (int32_t i = 0; i < count; ++i) {
        IndicatorBar bar;
        bar.time = kFirstBarTime + 7LL * 86400 * i;
        const int64_t move = close / 8;
        bar.openPrice = close + between(-move / 3, move / 3);
        bar.closePrice = bar.openPrice + between(-move, move);
        // With closes held here, two of them already sum to at least 2.2e9, past INT32_MAX, while
        // the highest possible high stays below 1.9e9.
        bar.closePrice = std::clamp<int64_t>(bar.closePrice, 1'100'000'000, 1'700'000'000);
        // The wick is at least move / 4 on either side, so no weekly bar is flat.
        bar.highPrice = std::max(bar.openPrice, bar.closePrice) + between(move / 4, move / 2);
        bar.lowPrice = std::min(bar.openPrice, bar.closePrice) - between(move / 4, move / 2);
        bar.acceptVol = between(3'000'000'000LL, 9'000'000'000LL);
        bar.acceptMoney = bar.acceptVol * 25;
        bar.avPrice = (bar.highPrice + bar.lowPrice) / 2;
        close = bar.closePrice;
        bars.push_back(bar);
    }
    return bars;
}

std::vector<IndicatorBar> BarGenerator::flat(int32_t count, int64_t price)
{
    IndicatorBar bar;
    bar.openPrice = bar.highPrice = bar.lowPrice = bar.closePrice = price;
    bar.acceptVol = 10;
    // A negative count gives an empty series.
    std::vector<IndicatorBar> bars(static_cast<size_t>(std::max(count, 0)), bar);
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i].time = kFirstBarTime + 60 * static_cast<int64_t>(i);
    return bars;
}

}  // namespace nuvela
