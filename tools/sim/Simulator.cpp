/*
 * Builds the sample market and its servers, then drives them from one periodic task. start() loads
 * the catalogue for the simulated month, creates the services around a shared market clock, opens
 * the ports and only then starts the feed, whose step() moves both quote services to the same
 * market time and passes the futures' latest deals to the brokers. The quote, news, boot and
 * broker servers listen on inner ports, and a relay joins each to the public port wanted. stop()
 * takes it all down and also cleans up after a start that failed halfway.
 */
#include "sim/Simulator.h"

#include "foundation/APUtils.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "sim/BootService.h"
#include "sim/BrokerService.h"
#include "sim/ClosedMarketReplay.h"
#include "sim/NewsDesk.h"
#include "sim/NewsService.h"
#include "sim/PortRelay.h"
#include "sim/QuoteService.h"
#include "sim/ReferencePrices.h"
#include "sim/SimCatalogue.h"
#include "sim/WebService.h"
#include "support/protocol/PeriodicTask.h"

namespace nuvela {

namespace {

constexpr Millis kStepInterval{250};
// Counted in steps, so it depends on the interval above: 40 times 250 ms is 10 s. Changing the
// interval changes this period too.
constexpr int kStepsPerClockPush = 40;  // every ten seconds
constexpr int kTradeReturnPort = 2002;

// The pointers lead into the catalogue's own products, so they are valid only until that catalogue
// is destroyed or replaced, as start() does when it picks a replay.
std::vector<const TradingSessions*> sessionsOf(const SimCatalogue& catalogue) {
    std::vector<const TradingSessions*> sessions;
    for (const auto* products : {&catalogue.futures(), &catalogue.stocks()}) {
        for (const ProductDefinition& product : *products) sessions.push_back(&product.sessions);
    }
    return sessions;
}

}  // namespace

Simulator::Simulator(SimOptions options) : options_(std::move(options)) {}

Simulator::~Simulator() { stop(); }

bool Simulator::start(std::string& error) {
    // Has to come before the catalogue and the settings are loaded, since both are read from the
    // bundle.
    if (!options_.resources.empty()) Bundle::setResourceDirectory(options_.resources);
    const SeededHash hash(options_.seed);
    std::string reason;
    int64_t startMs = options_.startMs.value_or(MarketClock::wallNowMs());
    // The contracts listed are those of the simulated month, not of the bundle's.
    auto catalogue = SimCatalogue::loadBundle(ReferencePrices::embedded(), hash, reason, ContractMonths::ofWireMs(startMs));
    // A start time given by the user is kept even when every product is closed then. Otherwise a
    // replay may move the start into another month, so the catalogue is loaded again to list the
    // contracts of that month.
    if (catalogue && !options_.startMs) {
        if (const auto replay = ClosedMarketReplay::choose(sessionsOf(*catalogue), startMs)) {
            startNote_ = ClosedMarketReplay::describe(*replay, startMs);
            startMs = replay->startMs;
            catalogue = SimCatalogue::loadBundle(ReferencePrices::embedded(), hash, reason, ContractMonths::ofWireMs(startMs));
        }
    }
    if (!catalogue) {
        error = reason;
        return false;
    }
    if (!catalogue->skipped().empty())
        nlog("nuvela-sim: %zu products without market, session or reference price left out", catalogue->skipped().size());
    const std::vector<SimCatalogue::CodeTableFileData> tables = {catalogue->futuresTable(), catalogue->stockTable()};
    const HistoryHabits history{options_.historyFault, options_.historyCounting, options_.historyKeeping,
                                options_.historyGrowth, options_.historyCut};
    futures_ = std::make_unique<QuoteService>(catalogue->futures(), hash, startMs, tables, history);
    stocks_ = std::make_unique<QuoteService>(catalogue->stocks(), hash, startMs, tables, history);
    newsDesk_ = std::make_unique<NewsDesk>(hash, catalogue->futures());
    // The real time the clock counts from is taken here, after the catalogue is loaded, so that
    // slow loading does not use up market time.
    clock_ = std::make_unique<MarketClock>(startMs, options_.speed, options_.speedSchedule, MarketClock::Steady::now(),
                                           options_.holdAtMs);
    news_ = std::make_unique<NewsService>(*newsDesk_, *clock_);
    const BundleSettings settings = BundleSettings::load();
    web_ = std::make_unique<WebService>(*newsDesk_, settings.appVersion, options_.announcedVersion);
    boot_ = std::make_unique<BootService>();
    brokerMarket_ = std::make_shared<SimBrokerMarket>(catalogue->futures(), catalogue->markets());
    // Gives the brokers prices before the first step. Reading the deals on this thread is allowed
    // only because the feed does not run yet.
    brokerMarket_->updatePrices(futures_->market().latestDeals());
    // The brokers' time is the market clock in whole seconds, moved from a 1900 origin to a 1970
    // one. The lambda holds a bare pointer, so clock_ must outlive every call of it.
    brokers_ = std::make_unique<BrokerService>(
        brokerMarket_, [clock = clock_.get()] { return clock->nowMs() / 1000 - APUtils::kSecondsFrom1900To1970; },
        options_.brokerClockAhead);
    // The broker types are checked before any server is started, so these two failures can return
    // without calling stop().
    if (const auto& backlog = options_.orderBacklog;
        backlog && !brokers_->holdOrders(backlog->brokerType, backlog->hold, backlog->first, backlog->last)) {
        error = "no broker desk of type \"" + backlog->brokerType + "\" for --order-backlog";
        return false;
    }
    for (const auto& [type, ahead] : options_.brokerClockAhead) {
        if (brokers_->hasType(type)) continue;
        error = "no broker desk of type \"" + type + "\" for --broker-clock";
        return false;
    }
    if (!startServers(settings, error)) {
        stop();
        return false;
    }
    // The feed comes last: from here on its thread owns the stepping, and everything step()
    // touches must already exist.
    feed_ = std::make_unique<PeriodicTask>();
    feed_->start(kStepInterval, [this] { step(); });
    return true;
}

// Returns the port clients should use, or 0 with a message. A wanted port of 0 needs no relay,
// because the inner port is already one the kernel chose. On success the error text is left
// untouched, which startServers() relies on.
int Simulator::publicPort(int innerPort, int wanted, const char* name, std::string& error) {
    if (wanted == 0) return innerPort;
    auto relay = std::make_unique<PortRelay>();
    if (!relay->start(wanted, innerPort)) {
        error = std::string("cannot listen on 127.0.0.1:") + std::to_string(wanted) + " for the " + name + " server";
        return 0;
    }
    relays_.push_back(std::move(relay));
    return wanted;
}

// Keeps the message in a string of its own, so a taken port is logged and does not make the whole
// start fail.
int Simulator::optionalPublicPort(int innerPort, int wanted, const std::string& name) {
    std::string error;
    const int port = publicPort(innerPort, wanted, name.c_str(), error);
    if (port == 0) nlog("nuvela-sim: %s; the simulator runs without it", error.c_str());
    return port;
}

bool Simulator::startServers(const BundleSettings& settings, std::string& error) {
    if (!futures_->start() || !stocks_->start() || !news_->start() || !boot_->start()) {
        error = "cannot listen on 127.0.0.1";
        return false;
    }
    ports_.futures = publicPort(futures_->port(), options_.futuresPort.value_or(settings.futuresPort), "futures", error);
    ports_.stock = publicPort(stocks_->port(), options_.stockPort.value_or(settings.stockPort), "stock", error);
    ports_.news = publicPort(news_->port(), options_.newsPort.value_or(settings.newsPort), "news", error);
    ports_.boot = publicPort(boot_->port(), options_.bootPort.value_or(settings.bootPort), "boot", error);
    // One check covers the four calls above, so the text must be empty on entry. When several
    // ports are taken, the last failure is the one reported.
    if (!error.empty()) return false;
    // The boot server must name the public ports, which are known only once the relays are up.
    boot_->listServers(ports_.futures, ports_.stock);
    const int httpPort = options_.httpPort.value_or(settings.httpPort);
    if (!web_->start(httpPort)) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(httpPort) + " for the HTTP server";
        return false;
    }
    // The web server listens on its port directly, without a relay, so the real port is read back
    // in case 0 was asked for.
    ports_.http = web_->port();
    return startBrokers(settings, error);
}

// Each trade site of the bundle reaches the gateway of its broker type and protocol.
bool Simulator::startBrokers(const BundleSettings& settings, std::string& error) {
    if (!brokers_->start()) {
        error = "cannot listen on 127.0.0.1 for the broker gateways";
        return false;
    }
    for (const TradeSiteSetting& site : settings.tradeSites) {
        const int inner = brokers_->port(site.type, site.protocol);
        if (inner == 0) {
            nlog("nuvela-sim: no broker gateway for the trade site of type \"%s\" over \"%s\"", site.type.c_str(),
                 site.protocol.c_str());
            continue;
        }
        // A taken port costs only its trade site: quotes and the other brokers still run.
        const int port = optionalPublicPort(inner, options_.kernelBrokerPorts ? 0 : site.port,
                                            site.type + "/" + site.protocol + " broker");
        if (port != 0) ports_.brokers.push_back(BrokerPort{site.type, site.protocol, port});
    }
    ports_.tradeReturn = optionalPublicPort(brokers_->tradeReturnPort(),
                                            options_.tradeReturnPort.value_or(kTradeReturnPort), "trade-return");
    return true;
}

void Simulator::step() {
    // The clock is read once, so futures and stocks are stepped to the same moment.
    const int64_t now = clock_->nowMs();
    futures_->step(now);
    stocks_->step(now);
    brokerMarket_->updatePrices(futures_->market().latestDeals());
    // Runs after the price update, so that it works with the deals of this step.
    brokers_->sweep();
    // Counting up before the test puts the first clock push at step 40, not at the very first
    // step.
    if (++steps_ % kStepsPerClockPush == 0) {
        futures_->pushClock();
        stocks_->pushClock();
    }
}

// The feed stops first, so that no new step reaches a service being shut down, and the relays go
// before the servers behind them. The null checks allow for a start that ended early. The services
// are kept, so the destructor calls their stop() again after an explicit stop.
void Simulator::stop() {
    if (feed_) feed_->stop();
    relays_.clear();
    if (brokers_) brokers_->stop();
    if (boot_) boot_->stop();
    if (web_) web_->stop();
    if (news_) news_->stop();
    if (futures_) futures_->stop();
    if (stocks_) stocks_->stop();
}

}  // namespace nuvela
