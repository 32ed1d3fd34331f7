/*
 * Turns the day's running money and volume into an average price.
 */
#include "sim/DayState.h"

#include <algorithm>

namespace nuvela {

int64_t DayState::averagePrice() const {
    if (volume <= 0) return previousClose;
    // Adding half the volume rounds to the nearest unit: 1007 over 10 lots gives 101.
    return std::clamp((moneyRaw + volume / 2) / volume, low, high);
}

}  // namespace nuvela
