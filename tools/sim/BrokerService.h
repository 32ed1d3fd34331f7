#pragma once
// The simulator's broker gateways: for every broker type a stateful desk behind an HTTP
// gateway ("/Go", "/mey/GoServlet") and a TCP line gateway (lines descrambled for the
// types that scramble them), all filling orders at the simulated futures' last prices
// while their sessions trade, and one trade-return push server that carries every order's
// state changes. Servers listen on kernel-chosen ports of 127.0.0.1; the simulator puts the
// bundle's fixed ports in front of them.
//
// Any account can log in: its first login opens it with the password given and a
// starting balance of a hundred million, as a demo account would.
#include "sim/SimBrokerMarket.h"
#include "support/broker/FakeTradeHttpServer.h"
#include "support/broker/FakeTradeLineServer.h"
#include "support/broker/FakeTradeReturnServer.h"
#include "support/broker/desk/BrokerDesk.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace nuvela {

class BrokerService {
public:
    BrokerService(std::shared_ptr<SimBrokerMarket> market, DeskClock clock);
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
    // The first order the type's desk takes (over HTTP or TCP) waits `hold` before the desk
    // takes it, answers it and pushes it: a broker with a backlog. False for no such type.
    bool holdFirstOrder(const std::string& type, std::chrono::milliseconds hold);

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
