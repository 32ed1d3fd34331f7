#pragma once
// A deal made from the current quote after a push changed its volume: the quote's time,
// volume, open interest, last price and best bid and ask. The time stays the exchange's
// wall clock as the push gave it.
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TCurrentHQ.h"

namespace nuvela {

class QuoteTick {
public:
    static _tAcceptDailyHQ of(const _tCurrentHQ& quote);
};

}  // namespace nuvela
