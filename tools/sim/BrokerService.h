#pragma once
// The simulator's broker gateways: for every broker type a stateful desk behind an HTTP
// gateway ("/Go", "/mey/GoServlet") and a TCP line gateway (lines descrambled for the
// types that scramble them), all filling orders at the simulated futures' last prices
// while their sessions trade, and one trade-return push server that carries every order's
// state changes. Servers listen on kernel-chosen ports of 127.0.0.1; the simulator puts the
// bundle's fixed ports in front of them.
//
// Any account can log in: its first login opens it with the password given and a
// starting balance of a hundred million, as a demo account would. Each desk stamps its
// orders and deals by the market's clock, or by a clock set ahead of or behind it.
#include "sim/SimBrokerMarket.h"
#include "support/broker/FakeTradeHttpServer.h"
#include "support/broker/FakeTradeLineServer.h"
#include "support/broker/FakeTradeReturnServer.h"
#include "support/broker/desk/BrokerDesk.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace nuvela {

class BrokerService {
public:
    // `exchangeSeconds` is the market's clock (exchange wall-clock seconds since 1970);
    // `clockAhead` sets a type's desk clock that much ahead of it (behind when negative).
    BrokerService(std::shared_ptr<SimBrokerMarket> market, std::function<int64_t()> exchangeSeconds,
                  const std::map<std::string, std::chrono::seconds>& clockAhead = {});
    ~BrokerService();
    BrokerService(const BrokerService&) = delete;
    BrokerService& operator=(const BrokerService&) = delete;

    bool start();
    void stop();  // closes every connection and joins every thread; idempotent

    // The kernel-chosen port of the type's gateway over "http" or "tcp"; 0 for none.
    int port(const std::string& type, const std::string& protocol) const;
    int tradeReturnPort() const { return returns_.port(); }

    // Feed thread, after the prices moved: fills the resting orders they reach.
    void sweep();
    // The type's desk's orders `first` to `last` (counted from 1, over HTTP or TCP) each wait
    // `hold` before the desk takes it, answers it and pushes it: a broker with a backlog.
    // False for no such type.
    bool holdOrders(const std::string& type, std::chrono::milliseconds hold, int first, int last);
    // Whether the simulator has a broker desk of the type.
    bool hasType(const std::string& type) const { return gateways_.count(type) != 0; }

private:
    struct Gateway {
        std::unique_ptr<BrokerDesk> desk;  // first: outlives the servers that call it
        std::unique_ptr<FakeTradeHttpServer> http;
        std::unique_ptr<FakeTradeLineServer> line;
    };

    std::shared_ptr<SimBrokerMarket> market_;
    FakeTradeReturnServer returns_;  // before the desks, whose records it carries
    std::map<std::string, Gateway> gateways_;
};

}  // namespace nuvela
