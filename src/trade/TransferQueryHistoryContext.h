#pragma once
// Asks for the past bank transfers of the account (the codec sends the account's user and password).
#include "trade/TradeTableQuery.h"

namespace nuvela {

class TransferQueryHistoryContext : public TradeTableQuery {};

}  // namespace nuvela
