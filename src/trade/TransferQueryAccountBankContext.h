#pragma once
// Asks which banks the trading account is linked to (the codec sends the account's user and password).
#include "trade/TradeTableQuery.h"

namespace nuvela {

class TransferQueryAccountBankContext : public TradeTableQuery {};

}  // namespace nuvela
