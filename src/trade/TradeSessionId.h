#pragma once
// Which account a trade login is made to: the broker type and the account. Every server of
// one broker type (HTTP or TCP, any host or port) reaches the same book, so two logins with
// equal ids reach the same account, whichever line each took.
#include <string>

namespace nuvela {

struct TradeSessionId {
    std::string brokerType;
    std::string user;
    bool operator==(const TradeSessionId&) const = default;
};

}  // namespace nuvela
