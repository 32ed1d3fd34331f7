#pragma once
// The deal a push makes: one rule for every page that lists or counts deals (the detail
// panel's tick table, the tick chart, the per-price volume and the statistics), so that
// two pages never disagree on the same push.
//
// A push makes a deal when it carried the day's volume and that volume rose above the
// newest deal's. The deal is the product's quote after the whole push was applied (so it
// carries the push's volume, open interest, price and book together; the quote is whole,
// from a snapshot on, so an empty book side is really empty): its time, day volume, open
// interest, last price, the average price and the best bid and ask as differences to the
// price (in the 16 bits the day's answer carries them), and the volumes at the best bid
// and ask. A quote without a last price yet takes the newest deal's; the time never goes
// back before the newest deal's.
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TCurrentHQ.h"

#include <optional>

namespace nuvela {

class PushDeal {
public:
    // `quote` is stamped with the push's time; `newest` is the newest deal the page holds
    // (none: the day's first deal).
    static std::optional<_tAcceptDailyHQ> of(const _tCurrentHQ& quote, bool carriedVolume,
                                             const std::optional<_tAcceptDailyHQ>& newest);
};

}  // namespace nuvela
