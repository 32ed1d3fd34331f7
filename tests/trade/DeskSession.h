#pragma once
// A broker desk of one type and the client's real codec and reply parsers around it, with
// no sockets between: a request is encoded as the transports would send it, answered by
// the desk, and read by the request itself. The trade-return records the desk writes are
// kept in order.
#include "support/broker/desk/BrokerDesk.h"
#include "trade/RequestTrade.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nuvela::test {

inline constexpr const char* kDeskUser = "8001";
inline constexpr const char* kDeskPassword = "pw1";
inline constexpr const char* kDeskDate = "20120503";

// cu1209 (上期所, 10 a lot, last 61200) and IF1206 (中金所, 300 a lot, one decimal, last 2650.4).
std::shared_ptr<FixedBrokerMarket> deskMarket();

class DeskSession {
public:
    DeskSession(std::string brokerType, BrokerTransport transport);

    // Encodes the request with the type's codec for the account 8001/pw1, lets the desk
    // answer and the request read the answer. False when the codec has no layout for it.
    bool send(RequestTrade& request);
    const BrokerAnswer& lastAnswer() const { return last_; }
    std::vector<std::vector<std::string>> records() const;

    const std::string& type() const { return type_; }
    FixedBrokerMarket& market() { return *market_; }
    BrokerDesk& desk() { return *desk_; }
    void setUser(std::string user, std::string password);
    // The desk's clock: kDeskDate 10:15:00 until set.
    void setNow(DeskTime now);

private:
    std::string type_;
    BrokerTransport transport_;
    std::string user_ = kDeskUser;
    std::string password_ = kDeskPassword;
    std::shared_ptr<FixedBrokerMarket> market_;
    struct Now {
        std::mutex mutex;
        DeskTime time{kDeskDate, "10:15:00"};
    };
    std::shared_ptr<Now> now_ = std::make_shared<Now>();
    std::unique_ptr<BrokerDesk> desk_;
    mutable std::mutex recordsMutex_;
    std::vector<std::vector<std::string>> records_;
    BrokerAnswer last_;
};

}  // namespace nuvela::test
