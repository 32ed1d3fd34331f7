#pragma once
// One minute of a trading day as its deals made it (or so far, for the running minute).
// A minute without deals stands at the last price, with no volume.
#include <cstdint>

namespace nuvela {

struct MinuteStats {
    int index = 0;                // minute of the trading day
    int64_t startSeconds = 0;     // wire seconds at which it begins
    int64_t open = 0;
    int64_t high = 0;
    int64_t low = 0;
    int64_t close = 0;
    int64_t volume = 0;
    int64_t moneyRawAtStart = 0;  // the day's money total when the minute began
    int dealCount = 0;
};

}  // namespace nuvela
