/*
 * Builds the next deal row from a quote whose day volume has passed that of the newest deal. It
 * keeps no state, so the caller has to hand in the newest deal each time.
 */
#include "marketday/PushDeal.h"

#include <algorithm>

namespace nuvela {

namespace {

// The day's answer carries the price differences in 16 bits: a made deal keeps that range.
int64_t difference16(int64_t value) { return std::clamp<int64_t>(value, -32768, 32767); }

}  // namespace

std::optional<_tAcceptDailyHQ> PushDeal::of(const _tCurrentHQ& quote, bool carriedVolume,
                                            const std::optional<_tAcceptDailyHQ>& newest) {
    if (!carriedVolume || quote.Accept_Vol <= (newest ? newest->acceptVol : 0)) return std::nullopt;
    const _tCurrentHqBSPV& book = quote.bspv[1];
    _tAcceptDailyHQ deal;
    deal.time = newest ? std::max(quote.UpdateTime, newest->time) : quote.UpdateTime;
    deal.acceptVol = quote.Accept_Vol;
    // Settled before the differences below, since all three are measured from it.
    deal.newPrice = quote.Last_Price != 0 || !newest ? quote.Last_Price : newest->newPrice;
    deal.HoldVol = quote.Hold_Vol;
    deal.avPriceDif = difference16(quote.Account_Price - deal.newPrice);
    // With a buyPrice of 0, a price of 40000 would give 40000, which is held at 32767.
    deal.buyPriceDif = difference16(deal.newPrice - book.buyPrice);
    deal.sellPriceDif = difference16(book.sellPrice - deal.newPrice);
    deal.buyVol = book.buyVol;
    deal.sellVol = book.sellVol;
    return deal;
}

}  // namespace nuvela
