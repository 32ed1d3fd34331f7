#pragma once
// The operations a broker desk answers, named by what they do; the number each one
// carries as the first field of a Param text is part of its dialect's layout.
#include <string_view>

namespace nuvela {

enum class DeskOperation {
    Login,
    Logout,
    Password,
    Order,
    Cancel,
    Orders,     // the day's orders
    Today,      // today's trades
    Positions,
    History,    // trades over a date range
    Funds,
    Codes,      // the tradable products
    Price,      // one product's price record
    Statement,
    MaxOrder,   // the largest order the funds or the position allow
    Transfer,
    AccountBanks,
    ClearingBanks,
    TransferHistory,
};

std::string_view deskOperationName(DeskOperation operation);

}  // namespace nuvela
