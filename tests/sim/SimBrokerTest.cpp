// The simulator's broker gateways, reached by the client's own trade code: for every trade
// site the simulator serves (each broker type over HTTP and over TCP), a trade login, an
// order that fills at the simulated price, the position it leaves, and the trade-return
// records of the order on the push connection.
#include "EventWaiter.h"
#include "SimProcess.h"
#include "quote/Vesk3Account.h"
#include "SimTestSupport.h"
#include "sim/SimBrokerMarket.h"
#include "support/broker/desk/BrokerDesk.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "trade/ImplTradeClientWithReturn.h"
#include "trade/TFindHold.h"
#include "trade/TTradeReturn.h"
#include "trade/TUserOrder.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeClientRouter.h"
#include "trade/TradeData.h"
#include "trade/TradeExchangeWorkers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nuvela::simtest {
namespace {

using namespace std::chrono_literals;

// Every formatted trade-return record the push delivers.
class RecordWatch : public Vesk3EventListener {
public:
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        const auto context = event->getContext();
        const auto request = context ? std::dynamic_pointer_cast<TTradeReturn>(context->getRequest()) : nullptr;
        if (!request || !request->respArray()) return;
        {
            std::lock_guard lock(mutex_);
            records_.push_back(*request->respArray());
        }
        changed_.notify_all();
    }
    using Records = std::vector<std::vector<std::string>>;
    // True once the condition on the records so far holds, within the timeout.
    template <class Condition>
    bool waitFor(Condition condition, Millis timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return condition(records_); });
    }
    // Whether a record of the state text for the code is among them.
    static bool has(const Records& records, const std::string& state, const std::string& code) {
        return std::any_of(records.begin(), records.end(), [&](const std::vector<std::string>& record) {
            return record.size() > 3 && record[0] == state && record[3] == code;
        });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Records records_;
};

class SimBrokers : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {
protected:
    static void SetUpTestSuite() {
        TradeClientRouter::install();
        sim_ = new SimProcess();
        ASSERT_TRUE(sim_->start({"--seed", "5", "--speed", "1", "--start", "2026-12-07 10:00:00"})) << sim_->errorOutput();
    }
    static void TearDownTestSuite() {
        TradeClientRouter::shutdown();
        TradeExchangeWorkers::getInstance().reopen();  // the suites after this one trade too
        EXPECT_EQ(sim_->stop(), 0) << sim_->errorOutput();
        delete sim_;
        TradeData::getInstance().setIsLogin(false);
        TradeData::getInstance().setClient(nullptr);
    }
    void TearDown() override {
        if (client_) client_->shutdown();
    }

    // A client of the trade site, as the trade login dialog makes one.
    void connect(const std::string& user) {
        const auto& [type, protocol] = GetParam();
        const int port = sim_->ports().brokerPort(type, protocol);
        ASSERT_NE(port, 0) << "no trade site for " << type << " over " << protocol;
        auto account = std::make_shared<Vesk3Account>();
        account->set_host("127.0.0.1");
        account->set_port(port);
        account->set_user(user);
        account->set_password(kPassword);
        account->set_clientType(type);
        account->set_protocol(protocol);
        client_ = Vesk3Client::newClient();
        client_->set_account(account);
        TradeData& trade = TradeData::getInstance();
        trade.setClientType(type);
        trade.setTradeUser(user);
        trade.setTradePassword(kPassword);
        trade.setIsLogin(false);
        trade.setClient(client_);
    }

    template <class Request>
    std::shared_ptr<Request> send(std::shared_ptr<Request> request) {
        auto waiter = std::make_shared<EventWaiter>();
        request->setListener(waiter);
        client_->sendRequest(request);
        EXPECT_TRUE(waiter->waitFor(request)) << "no answer";
        return request;
    }

    // One lot of the code at the price, opened; the answer text.
    std::string order(const std::string& user, const char* price, TradeBSFlag bs) {
        auto request = std::make_shared<TUserOrder>();
        request->setReqUser(user);
        request->setReqPassword(kPassword);
        request->setReqCode(kCode);
        request->setReqAmount("1");
        request->setReqPrice(price);
        request->setReqBS(bs);
        request->setReqKP(kTradeOpen);
        return send(request)->respContext().value_or("(none)");
    }

    static constexpr const char* kPassword = "sim-pw";
    // Copper's front month on the simulated date (the simulator lists the months after it).
    static constexpr const char* kCode = "cu2701";
    static SimProcess* sim_;
    std::shared_ptr<Vesk3Client> client_;
};

SimProcess* SimBrokers::sim_ = nullptr;

TEST_P(SimBrokers, LoginOrderAndPositionThroughTheClient) {
    const auto& [type, protocol] = GetParam();
    const std::string user = "e2e-" + type + "-" + protocol;
    connect(user);
    if (HasFatalFailure()) return;

    auto login = std::make_shared<TUserTradeLogin>();
    login->setReqUser(user);
    login->setReqPassWord(kPassword);
    ASSERT_TRUE(send(login)->respIsSuccess()) << login->respContext().value_or("(none)");
    TradeData::getInstance().setIsLogin(true);

    auto watch = std::make_shared<RecordWatch>();
    ImplTradeClientWithReturn::newClient().setServer("127.0.0.1", sim_->ports().tradeReturn);
    auto push = std::make_shared<TTradeReturn>();
    push->setListener(watch);
    client_->sendRequest(push);
    // The push connection opens on a thread of its own, and the server pushes only to open
    // connections: resting orders go in until their records come back.
    const auto pushed = [](const RecordWatch::Records& records) { return !records.empty(); };
    bool connected = false;
    for (int i = 0; i < 100 && !connected; ++i) {
        order(user, "1", kTradeBuy);
        connected = watch->waitFor(pushed, 200ms);
    }
    ASSERT_TRUE(connected) << "no trade-return record";

    // A buy limited far above the market fills at once, at the simulated last price.
    const std::string answer = order(user, "999999", kTradeBuy);
    EXPECT_NE(answer.find("委托成功"), std::string::npos) << answer;

    auto hold = std::make_shared<TFindHold>();
    hold->setReqUser(user);
    hold->setReqPassword(kPassword);
    ASSERT_TRUE(send(hold)->respIsSuccess());
    ASSERT_EQ(hold->respData()->size(), 1u);
    const TradeReplyRow& position = hold->respData()->front();
    EXPECT_NE(std::find(position.begin(), position.end(), kCode), position.end());
    EXPECT_NE(std::find(position.begin(), position.end(), "买入"), position.end());

    // The fill's record is the last one on the connection: it must arrive all the same.
    const auto filled = [](const RecordWatch::Records& records) { return RecordWatch::has(records, "已成", kCode); };
    EXPECT_TRUE(watch->waitFor(filled, 20s)) << "no trade-return record of the fill";
    ImplTradeClientWithReturn::newClient().close();
}

std::vector<std::tuple<std::string, std::string>> everySite() {
    std::vector<std::tuple<std::string, std::string>> sites;
    for (const char* type : {"dd", "hs", "sq", "jsd", "xh", "xhzc", "jw", "zss", "zss2", "zss3", "zss4"})
        for (const char* protocol : {"http", "tcp"}) sites.emplace_back(type, protocol);
    return sites;
}

INSTANTIATE_TEST_SUITE_P(EveryTradeSite, SimBrokers, ::testing::ValuesIn(everySite()),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

TEST(SimBrokerPorts, ReadyLineNamesTheTradeSitesAndSurvivesARoundTrip) {
    SimPorts ports;
    ports.boot = 1;
    ports.tradeReturn = 2002;
    ports.brokers = {{"dd", "http", 9001}, {"zss4", "tcp", 9111}};
    const auto parsed = SimProcess::parseReadyLine(ports.readyLine());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->tradeReturn, 2002);
    EXPECT_EQ(parsed->brokers, ports.brokers);
    EXPECT_EQ(parsed->brokerPort("zss4", "tcp"), 9111);
    EXPECT_EQ(parsed->brokerPort("zss4", "http"), 0);
}

}  // namespace
}  // namespace nuvela::simtest

namespace nuvela {
namespace {

// The desks see the simulated futures with their contract size and market, at the last
// prices of the feed's step converted from the product's implied decimals.
TEST(SimBrokerMarketTest, ProductsAndLastPricesOfTheFutures) {
    auto market = std::make_shared<MarketV3>();
    market->setMarketName("上海期货交易所");
    for (uint32_t codeIndex : {1u, 2u}) {
        auto product = std::make_shared<ProductCodeV3>();
        product->setCodeIndex(codeIndex);
        product->setProductCodeType(ProductCodeV3::kFutures);
        market->productCodeArray().push_back(product);
    }
    ProductDefinition copper;
    copper.codeIndex = 1;
    copper.alias = "cu2503";
    copper.name = "铜2503";
    copper.multiplier = 5;
    ProductDefinition index;
    index.codeIndex = 3;  // in no market
    index.alias = "IF2503";
    index.dot = 1;
    index.multiplier = 300;
    ProductDefinition gold;
    gold.codeIndex = 2;
    gold.alias = "au2506";
    gold.dot = 2;
    SimBrokerMarket brokers({copper, index, gold}, {market});

    const auto products = brokers.products();
    ASSERT_EQ(products.size(), 3u);
    EXPECT_EQ(products[0].market, "上海期货交易所");
    EXPECT_EQ(products[0].multiplier, 5);
    EXPECT_EQ(products[1].market, "");
    EXPECT_EQ(products[2].decimals, 2);
    EXPECT_FALSE(brokers.lastPrice("cu2503")) << "no price before the first step";

    SimMarket::LatestDeal copperDeal;
    copperDeal.codeIndex = 1;
    copperDeal.deal.price = 76520;
    SimMarket::LatestDeal indexDeal;
    indexDeal.codeIndex = 3;
    indexDeal.deal.price = 38765;  // 3876.5
    brokers.updatePrices({copperDeal, indexDeal});  // gold has not traded yet
    EXPECT_EQ(brokers.lastPrice("cu2503"), 76520 * kDeskScale);
    EXPECT_EQ(brokers.lastPrice("IF2503"), 38765 * kDeskScale / 10);
    EXPECT_FALSE(brokers.lastPrice("au2506"));
    EXPECT_FALSE(brokers.lastPrice("zz1"));
    EXPECT_FALSE(brokers.product("zz1"));
}

// The simulator's desk dates a deal by its product's trading day: a Friday night's deals,
// before and after midnight, are Monday's, and today's deals keep them past midnight and
// into Monday's day session, whose deal joins them; Monday's night opens Tuesday.
TEST(SimBrokerMarketTest, TodaysDealsAreThoseOfTheProductsTradingDay) {
    const auto& catalogue = simtest::bundleCatalogue();
    auto market = std::make_shared<SimBrokerMarket>(catalogue.futures(), catalogue.markets());
    const ProductDefinition& gold = simtest::product(0, "au2504");  // a night session to 02:30
    int64_t now = 0;  // exchange wall-clock seconds since 1970
    // Gold deals at 600.00 at every moment the test goes to.
    const auto at = [&](const char* text) {
        now = simtest::wireMs(text) / 1000 - 2208988800LL;
        SimMarket::LatestDeal latest;
        latest.codeIndex = gold.codeIndex;
        latest.deal.price = 60000;
        latest.deal.timeMs = simtest::wireMs(text);
        market->updatePrices({latest});
    };
    BrokerDesk desk("hs", market, [&] { return BrokerDesk::wallTime(now); });
    desk.addAccount(AccountSetup{"9001", "pw9", 1'000'000'000 * kDeskScale});
    const auto ask = [&](const std::string& param) { return desk.answer({BrokerTransport::Http, "/Go", param}).text; };
    at("2026-12-11 23:00:00");
    ASSERT_NE(ask("0|0|9001|pw9|").find("成功"), std::string::npos);
    const auto buy = [&](const char* moment) {
        at(moment);
        const std::string answer = ask("1|au2504|1|999999|1|1||9001|pw9");
        EXPECT_NE(answer.find("委托成功"), std::string::npos) << moment << ": " << answer;
    };
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t found = 0;
        for (auto i = text.find(part); i != std::string::npos; i = text.find(part, i + 1)) ++found;
        return found;
    };
    const std::string today = "12|9001|pw9|";

    buy("2026-12-11 23:11:00");  // Friday night
    buy("2026-12-12 00:06:00");  // Saturday's small hours
    at("2026-12-12 00:30:00");
    std::string trades = ask(today);
    EXPECT_EQ(count(trades, ";20261214;"), 2u) << trades;
    EXPECT_NE(trades.find(";23:11:00;"), std::string::npos) << trades;
    EXPECT_NE(trades.find(";00:06:00;"), std::string::npos) << trades;

    buy("2026-12-14 10:00:00");  // Monday's day session
    trades = ask(today);
    EXPECT_EQ(count(trades, ";20261214;"), 3u) << trades;
    EXPECT_EQ(count(trades, ";202612"), 3u) << "no trade of another date: " << trades;
    EXPECT_NE(trades.find(";10:00:00;"), std::string::npos) << trades;

    const std::string monday = ask("120|9001|pw9|0||0|20261214|20261214|");
    EXPECT_EQ(count(monday, ";20261214;"), 3u) << monday;
    EXPECT_EQ(count(ask("120|9001|pw9|0||0|20261211|20261213|"), ";202612"), 0u) << "dated by the calendar";

    at("2026-12-14 21:30:00");  // Monday night opens Tuesday's trading day
    EXPECT_EQ(count(ask(today), ";202612"), 0u);
    buy("2026-12-14 21:31:00");
    EXPECT_EQ(count(ask(today), ";20261215;"), 1u);
}

}  // namespace
}  // namespace nuvela
