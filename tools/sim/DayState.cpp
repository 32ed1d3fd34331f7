#include "sim/DayState.h"

#include <algorithm>

namespace nuvela {

void DayState::apply(const SimDeal& deal) {
    if (dealCount == 0) {
        open = high = low = deal.price;
    } else {
        high = std::max(high, deal.price);
        low = std::min(low, deal.price);
    }
    last = deal.price;
    volume += deal.volume;
    moneyRaw += deal.price * deal.volume;
    openInterest = deal.openInterest;
    if (deal.buyerInitiated) buyVolume += deal.volume;
    ++dealCount;
    lastDeal = deal;
}

int64_t DayState::averagePrice() const {
    if (volume <= 0) return previousClose;
    return (moneyRaw + volume / 2) / volume;
}

}  // namespace nuvela
