#pragma once
// One deal of the sample market, with the book it left behind.
#include <cstdint>

namespace nuvela {

struct SimDeal {
    int64_t timeMs = 0;               // wire time in milliseconds
    int64_t price = 0;                // price units
    int64_t volume = 0;               // lots
    int64_t openInterest = 0;         // after the deal
    int64_t openInterestChange = 0;
    bool buyerInitiated = false;      // hit the ask (else the bid)
    int spreadTicks = 1;              // ask1 - bid1 after the deal, in ticks

    // The best bid and ask the deal leaves: the side it traded on keeps the deal price.
    int64_t bestBid(int64_t tick) const { return buyerInitiated ? price - spreadTicks * tick : price; }
    int64_t bestAsk(int64_t tick) const { return buyerInitiated ? price : price + spreadTicks * tick; }
};

}  // namespace nuvela
