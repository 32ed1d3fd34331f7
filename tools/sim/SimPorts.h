#pragma once
// Where the simulator's servers can be reached on 127.0.0.1.
#include <string>
#include <vector>

namespace nuvela {

// One broker gateway: a broker type over "http" or "tcp".
struct BrokerPort {
    std::string type;
    std::string protocol;
    int port = 0;
    bool operator==(const BrokerPort&) const = default;
};

struct SimPorts {
    int boot = 0;
    int futures = 0;
    int stock = 0;
    int news = 0;
    int http = 0;
    int tradeReturn = 0;              // 0: not served
    std::vector<BrokerPort> brokers;  // one per trade site of the bundle
    // "READY boot=7001 futures=7002 stock=7003 news=7004 http=8080", then, when served,
    // " trade-return=2002 brokers=dd/http:9001,dd/tcp:9101,..."
    std::string readyLine() const;
    // The port of the broker type's gateway over the protocol; 0 when there is none.
    int brokerPort(const std::string& type, const std::string& protocol) const;
};

}  // namespace nuvela
