/*
 * Copies a quote into a deal record, storing the average, bid and ask prices as differences from
 * the last price.
 */
#include "panels/record/QuoteTick.h"

namespace nuvela {

_tAcceptDailyHQ QuoteTick::of(const _tCurrentHQ& quote) {
    const _tCurrentHqBSPV& best = quote.bspv[1];
    _tAcceptDailyHQ tick;
    tick.time = quote.UpdateTime;
    tick.acceptVol = quote.Accept_Vol;
    tick.HoldVol = quote.Hold_Vol;
    tick.newPrice = quote.Last_Price;
    tick.avPriceDif = quote.Account_Price - quote.Last_Price;
    // Last 100, bid 99 and ask 102 give 1 and 2; a last price outside the spread makes one of them
    // negative.
    tick.buyPriceDif = quote.Last_Price - best.buyPrice;
    tick.sellPriceDif = best.sellPrice - quote.Last_Price;
    tick.buyVol = best.buyVol;
    tick.sellVol = best.sellVol;
    return tick;
}

}  // namespace nuvela
