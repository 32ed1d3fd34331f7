#pragma once
// Requests filled the way the trade windows fill them, for the codec tables. The request's
// own user and password differ from the account's so a table shows which one a layout
// takes.
#include "quote/Vesk3Account.h"
#include "trade/RequestTrade.h"
#include "trade/TradeFlags.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nuvela::test {

inline constexpr const char* kHost = "10.0.0.5";
inline constexpr int32_t kPort = 8080;
inline constexpr const char* kAccountUser = "ACC";
inline constexpr const char* kAccountPassword = "APW";

std::shared_ptr<Vesk3Account> tradeAccount();

// One kind of request, by the operation name the tables use.
struct TradeOperation {
    std::string name;
    std::function<std::shared_ptr<RequestTrade>()> make;
};

// Every request class, filled: login, logout, password, order, cancel, consign, today,
// hold, history, money, bill, max, code, transfer, accountBanks, clearingBanks,
// transferHistory, deal, price.
const std::vector<TradeOperation>& allOperations();
std::shared_ptr<RequestTrade> makeOperation(const std::string& name);

// An order of 3 lots of cu1209 at 61230 for 8001.
std::shared_ptr<RequestTrade> makeOrder(TradeBSFlag bs, TradeKPFlag kp);

}  // namespace nuvela::test
