#pragma once
// The whole simulator: the sample market of the bundle's products behind a boot server,
// a futures and a stock quote server, the news server, the HTTP server, and the broker
// gateways of every broker type with the trade-return push, all on 127.0.0.1, driven by
// one feed thread that steps the market clock four times a second (and fills the brokers'
// resting orders at the new prices). Without an asked start the clock starts at the wall
// clock, or, when every product is closed then, at a past session (ClosedMarketReplay).
// Its speed follows the asked schedule; a clock that stands still freezes the market
// while every server goes on answering.
//
// Servers that must listen on a fixed port listen on a kernel-chosen one behind a
// PortRelay; with port 0 a server is reached directly. The boot server's list names the
// futures and stock servers by the ports clients use.
#include "sim/BundleSettings.h"
#include "sim/MarketClock.h"
#include "sim/SimOptions.h"
#include "sim/SimPorts.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class BootService;
class BrokerService;
class SimBrokerMarket;
class NewsDesk;
class NewsService;
class PeriodicTask;
class PortRelay;
class QuoteService;
class WebService;

class Simulator {
public:
    explicit Simulator(SimOptions options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Loads the bundle, starts every server and the feed; false, with a reason, on failure.
    bool start(std::string& error);
    // Stops the feed and every server, joining all their threads. Idempotent.
    void stop();
    SimPorts ports() const { return ports_; }
    // Lets the market run on from the asked hold (SIGUSR1).
    void releaseHold() { clock_->release(); }
    // What the console is told about the start: empty at the wall clock or the asked
    // start, one line when the market was closed and a past session is played again.
    const std::string& startNote() const { return startNote_; }

private:
    bool startServers(const BundleSettings& settings, std::string& error);
    int publicPort(int innerPort, int wanted, const char* name, std::string& error);
    // As publicPort for a server the market can run without: a port that is taken is
    // logged and gives 0 (not served) instead of an error.
    int optionalPublicPort(int innerPort, int wanted, const std::string& name);
    bool startBrokers(const BundleSettings& settings, std::string& error);
    void step();

    SimOptions options_;
    std::unique_ptr<MarketClock> clock_;
    std::unique_ptr<NewsDesk> newsDesk_;
    std::unique_ptr<QuoteService> futures_;
    std::unique_ptr<QuoteService> stocks_;
    std::unique_ptr<NewsService> news_;
    std::unique_ptr<WebService> web_;
    std::unique_ptr<BootService> boot_;
    std::shared_ptr<SimBrokerMarket> brokerMarket_;
    std::unique_ptr<BrokerService> brokers_;
    std::vector<std::unique_ptr<PortRelay>> relays_;
    std::unique_ptr<PeriodicTask> feed_;
    int steps_ = 0;
    SimPorts ports_;
    std::string startNote_;
};

}  // namespace nuvela
