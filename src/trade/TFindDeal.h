#pragma once
// Asks for the account's deals: today's trades, sent as each broker's today's-trades
// operation (a broker without one does not offer the deals list).
#include "trade/TFindToday.h"

namespace nuvela {

class TFindDeal : public TFindToday {};

}  // namespace nuvela
