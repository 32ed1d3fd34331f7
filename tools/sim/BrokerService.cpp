/*
 * Wires one desk per broker type to an HTTP and a line server that share its handler, so both
 * protocols act on the same accounts and orders. The records of every desk leave through one push
 * server, which start brings up before the gateways and stop takes down after them. Held orders
 * are released before the servers stop, and the destructor runs the same stop.
 */
#include "sim/BrokerService.h"

#include "support/broker/desk/DialectLayouts.h"

namespace nuvela {

namespace {

bool scramblesLines(const std::string& type) { return type == "zss2" || type == "zss3" || type == "zss4"; }

// A demo account opens with a hundred million: enough margin for deals whose amounts run
// to nine digits, as a large account's do.
AccountSetup demoAccount() {
    AccountSetup opening;
    opening.cash = 100'000'000 * kDeskScale;
    return opening;
}

}  // namespace

BrokerService::BrokerService(std::shared_ptr<SimBrokerMarket> market, std::function<int64_t()> exchangeSeconds,
                             const std::map<std::string, std::chrono::seconds>& clockAhead)
    : market_(std::move(market)) {
    for (const std::string& type : DialectLayouts::brokerTypes()) {
        const auto offset = clockAhead.find(type);
        // A type missing from the map runs on the exchange's clock. With 90 seconds ahead,
        // exchange second 1000 is stamped as 1090; with -90, as 910.
        const int64_t ahead = offset == clockAhead.end() ? 0 : offset->second.count();
        const DeskClock clock = [exchangeSeconds, ahead] { return BrokerDesk::wallTime(exchangeSeconds() + ahead); };
        Gateway gateway;
        gateway.desk = std::make_unique<BrokerDesk>(type, market_, clock);
        gateway.desk->setOpenOnLogin(true, demoAccount());
        // The sink keeps this object's address, which holds because the class can't be copied or
        // moved; the newline ends each record.
        gateway.desk->setRecordSink([this](const std::string& record) { returns_.pushRecord(record + "\n"); });
        gateway.http = std::make_unique<FakeTradeHttpServer>(gateway.desk->handler());
        gateway.line = std::make_unique<FakeTradeLineServer>(gateway.desk->handler());
        gateway.line->setScrambledLines(scramblesLines(type));
        gateway.http->setRecording(false);
        gateway.line->setRecording(false);
        gateways_.emplace(type, std::move(gateway));
    }
}

BrokerService::~BrokerService() { stop(); }

bool BrokerService::start() {
    // On false, servers already started keep running until stop.
    if (!returns_.start()) return false;
    for (auto& [type, gateway] : gateways_)
        if (!gateway.http->start() || !gateway.line->start()) return false;
    return true;
}

void BrokerService::stop() {
    // No server thread may be left waiting out a backlog while its server is joined.
    for (auto& [type, gateway] : gateways_) gateway.desk->releaseHeldOrders();
    for (auto& [type, gateway] : gateways_) {
        gateway.http->stop();
        gateway.line->stop();
    }
    returns_.stop();
}

int BrokerService::port(const std::string& type, const std::string& protocol) const {
    const auto at = gateways_.find(type);
    if (at == gateways_.end()) return 0;
    if (protocol == "http") return at->second.http->port();
    if (protocol == "tcp") return at->second.line->port();
    return 0;
}

bool BrokerService::holdOrders(const std::string& type, std::chrono::milliseconds hold, int first, int last) {
    const auto at = gateways_.find(type);
    if (at == gateways_.end()) return false;
    // The desk takes a count and a number to let pass: first 2 and last 4 become 3 orders held
    // after 1.
    at->second.desk->holdOrders(hold, last - first + 1, first - 1);
    return true;
}

void BrokerService::sweep() {
    for (auto& [type, gateway] : gateways_) gateway.desk->sweep();
}

}  // namespace nuvela
