#pragma once
// The parts of the trade state that one exchange reads, copied when the request is sent
// so that a trade login running meanwhile cannot change them under the exchange.
#include <string>

namespace nuvela {

struct TradeStateSnapshot {
    std::string clientType;  // broker type string; also picks the Zss variant
    std::string tradeUser;
};

}  // namespace nuvela
