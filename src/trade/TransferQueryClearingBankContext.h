#pragma once
// Asks for the clearing banks of the broker (the codec sends the account's user and password).
#include "trade/TradeTableQuery.h"

namespace nuvela {

class TransferQueryClearingBankContext : public TradeTableQuery {};

}  // namespace nuvela
