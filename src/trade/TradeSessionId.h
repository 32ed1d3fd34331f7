#pragma once
// Which broker server (type, host, port, protocol) and account a trade login is made to.
// Two logins with equal ids reach the same account at the same broker.
#include <cstdint>
#include <string>

namespace nuvela {

struct TradeSessionId {
    std::string brokerType;
    std::string host;
    int32_t port = 0;
    std::string protocol;
    std::string user;
    bool operator==(const TradeSessionId&) const = default;
};

}  // namespace nuvela
