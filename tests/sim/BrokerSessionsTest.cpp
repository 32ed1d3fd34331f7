// The simulator's broker fills an order only while the product's market trades: an order
// sent in a break, after the close, after a night session or over a weekend rests, and
// fills at the first deal of the product's next window, at that deal's price and time,
// never at the price the market stopped at. First on the broker's accounts over a market
// stepped here deal by deal, then on the real program over its sockets with the client's
// own trade code, its clock run fast across the lunch break and across the evening.
#include "EventWaiter.h"
#include "SimProcess.h"
#include "SimTestSupport.h"
#include "foundation/APUtils.h"
#include "platform/FloorDivision.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "sim/ContractMonths.h"
#include "sim/HistoryBuilder.h"
#include "sim/ReferencePrices.h"
#include "sim/SimBrokerMarket.h"
#include "sim/SimMarket.h"
#include "support/broker/desk/AccountBook.h"
#include "support/broker/desk/BrokerDesk.h"
#include "trade/TFindConsign.h"
#include "trade/TFindDeal.h"
#include "trade/TUserOrder.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeClientRouter.h"
#include "trade/TradeData.h"
#include "trade/TradeExchangeWorkers.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace nuvela {
namespace {

using namespace std::chrono_literals;

constexpr const char* kUser = "rest-1";
constexpr const char* kPassword = "rest-pw";

DeskTime deskTimeOf(int64_t wireMs) { return BrokerDesk::wallTime(floorDiv(wireMs, 1000) - APUtils::kSecondsFrom1900To1970); }

// A price with `dot` implied decimals in the desk's ten-thousandths.
DeskFixed deskPrice(int64_t price, int dot) {
    DeskFixed value = price;
    for (int i = dot; i < 4; ++i) value *= 10;
    return value;
}

struct RestCase {
    const char* name;
    const char* alias;
    const char* sent;         // when the buy goes in, the market closed
    const char* opens;        // when the product's next window opens
    const char* tradingDate;  // of the fill
    bool quiet = false;       // no deal at the open itself
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class RestingOrders : public ::testing::TestWithParam<RestCase> {};

// Rebar and wire rod trade 21:00-23:00, 09:00-10:15, 10:30-11:30 and 13:30-15:00.
TEST_P(RestingOrders, FillAtTheFirstDealOfTheNextWindow) {
    const RestCase& c = GetParam();
    const auto& catalogue = simtest::bundleCatalogue();
    const ProductDefinition& product = simtest::product(0, c.alias);
    int64_t nowMs = simtest::wireMs(c.sent);
    const int64_t opensMs = simtest::wireMs(c.opens);
    SimMarket market({product}, simtest::testHash(), nowMs);
    auto brokers = std::make_shared<SimBrokerMarket>(catalogue.futures(), catalogue.markets());
    brokers->updatePrices(market.latestDeals());
    AccountBook book(brokers, [&nowMs] { return deskTimeOf(nowMs); });
    book.setOpenOnLogin(true, AccountSetup{"", "", 100'000'000 * kDeskScale});
    ASSERT_FALSE(book.login(kUser, kPassword));
    ASSERT_TRUE(brokers->lastPrice(product.alias)) << "the market stopped at a price";

    const auto entrust = book.placeOrder(kUser, product.alias, "1", "1", "1", "999999");
    ASSERT_TRUE(std::holds_alternative<int64_t>(entrust));
    ASSERT_EQ(book.orders(kUser).front().state, kStateAccepted) << "rests while the market is closed";

    // The feed's steps: long ones up to a minute before the open, then a quarter of a
    // second each, as the market's own deals are spaced.
    std::optional<SimDeal> firstOfWindow;
    while (book.orders(kUser).front().state == kStateAccepted && nowMs < opensMs + 600'000) {
        nowMs += nowMs < opensMs - 60'000 ? 60'000 : DayReplay::kSlotMs;
        market.advanceTo(nowMs);
        const auto deals = market.latestDeals();
        if (!firstOfWindow && !deals.empty() && deals.front().deal.timeMs >= opensMs) firstOfWindow = deals.front().deal;
        brokers->updatePrices(deals);
        book.sweep();
    }
    ASSERT_TRUE(firstOfWindow) << "no deal after the open";
    EXPECT_TRUE(!c.quiet || firstOfWindow->timeMs > opensMs + 1000) << "a contract that deals at once shows no stale price";
    const DeskOrder order = book.orders(kUser).front();
    ASSERT_EQ(order.state, kStateFilled);
    const auto trades = book.todaysTrades(kUser);
    ASSERT_EQ(trades.size(), 1u);
    const DeskTime expected = deskTimeOf(firstOfWindow->timeMs);
    EXPECT_EQ(trades[0].time.time, expected.time) << "filled at the window's first deal";
    EXPECT_EQ(trades[0].time.date, c.tradingDate);
    EXPECT_EQ(trades[0].price, deskPrice(firstOfWindow->price, product.dot));
    EXPECT_EQ(order.fillPrice, trades[0].price);
}

INSTANTIATE_TEST_SUITE_P(
    ClosedMarkets, RestingOrders,
    ::testing::Values(RestCase{"LunchBreak", "rb2505", "2026-12-14 13:12:00", "2026-12-14 13:30:00", "20261214"},
                      RestCase{"MorningBreak", "rb2505", "2026-12-14 10:20:00", "2026-12-14 10:30:00", "20261214"},
                      RestCase{"AfterTheClose", "rb2505", "2026-12-14 15:05:00", "2026-12-14 21:00:00", "20261215"},
                      RestCase{"AfterTheNightSession", "rb2505", "2026-12-14 23:10:00", "2026-12-15 09:00:00", "20261215"},
                      RestCase{"BeforeTheMorningOpen", "rb2505", "2026-12-15 08:40:00", "2026-12-15 09:00:00", "20261215"},
                      RestCase{"OverTheWeekend", "rb2505", "2026-12-12 10:00:00", "2026-12-14 09:00:00", "20261214"},
                      // Wire rod deals first some minutes into the afternoon: until then its
                      // price is the morning's, which an order must not fill at.
                      RestCase{"AQuietContractWaitsForItsFirstDeal", "wr2505", "2026-12-14 13:12:00", "2026-12-14 13:30:00",
                               "20261214", true}),
    [](const auto& info) { return std::string(info.param.name); });

// While the window is open the same buy fills at once, at the latest deal.
TEST(RestingOrders, AnOrderInsideAWindowFillsAtOnce) {
    const auto& catalogue = simtest::bundleCatalogue();
    const ProductDefinition& rebar = simtest::product(0, "rb2505");
    const int64_t nowMs = simtest::wireMs("2026-12-14 13:42:10");
    SimMarket market({rebar}, simtest::testHash(), nowMs);
    auto brokers = std::make_shared<SimBrokerMarket>(catalogue.futures(), catalogue.markets());
    brokers->updatePrices(market.latestDeals());
    AccountBook book(brokers, [nowMs] { return deskTimeOf(nowMs); });
    book.setOpenOnLogin(true, AccountSetup{"", "", 100'000'000 * kDeskScale});
    ASSERT_FALSE(book.login(kUser, kPassword));
    book.placeOrder(kUser, rebar.alias, "1", "1", "1", "999999");
    ASSERT_EQ(book.orders(kUser).front().state, kStateFilled);
    EXPECT_EQ(book.orders(kUser).front().fillPrice, deskPrice(market.latestDeals().front().deal.price, rebar.dot));
    EXPECT_EQ(book.todaysTrades(kUser).front().time.time, "13:42:10");
}

// The real program, reached through the hs broker's HTTP gateway by the client's own
// trade code.
class SimBrokerSessions : public ::testing::Test {
protected:
    static constexpr const char* kSeed = "7";
    static constexpr const char* kCode = "rb2701";  // rebar's front month in December 2026

    static void SetUpTestSuite() { TradeClientRouter::install(); }
    static void TearDownTestSuite() {
        TradeClientRouter::shutdown();
        TradeExchangeWorkers::getInstance().reopen();  // the suites after this one trade too
        TradeData::getInstance().setIsLogin(false);
        TradeData::getInstance().setClient(nullptr);
    }
    void TearDown() override {
        if (client_) client_->shutdown();
        if (sim_.pid() > 0) {
            EXPECT_EQ(sim_.stop(), 0) << sim_.errorOutput();
        }
    }

    void startAndLogIn(const std::vector<std::string>& clock) {
        std::vector<std::string> arguments{"--seed", kSeed};
        arguments.insert(arguments.end(), clock.begin(), clock.end());
        ASSERT_TRUE(sim_.start(arguments)) << sim_.errorOutput();
        auto account = std::make_shared<Vesk3Account>();
        account->set_host("127.0.0.1");
        account->set_port(sim_.ports().brokerPort("hs", "http"));
        account->set_user(kUser);
        account->set_password(kPassword);
        account->set_clientType("hs");
        account->set_protocol("http");
        client_ = Vesk3Client::newClient();
        client_->set_account(account);
        TradeData& trade = TradeData::getInstance();
        trade.setClientType("hs");
        trade.setTradeUser(kUser);
        trade.setTradePassword(kPassword);
        trade.setIsLogin(false);
        trade.setClient(client_);
        auto login = std::make_shared<TUserTradeLogin>();
        login->setReqUser(kUser);
        login->setReqPassWord(kPassword);
        ASSERT_TRUE(send(login)->respIsSuccess()) << login->respContext().value_or("(none)");
        trade.setIsLogin(true);
    }

    template <class Request>
    std::shared_ptr<Request> send(std::shared_ptr<Request> request) {
        auto waiter = std::make_shared<simtest::EventWaiter>();
        request->setListener(waiter);
        client_->sendRequest(request);
        EXPECT_TRUE(waiter->waitFor(request)) << "no answer";
        return request;
    }

    template <class Query>
    std::vector<TradeReplyRow> rows() {
        auto query = std::make_shared<Query>();
        query->setReqUser(std::string(kUser));
        query->setReqPassword(std::string(kPassword));
        send(query);
        EXPECT_TRUE(query->respIsSuccess());
        return query->respData() ? *query->respData() : std::vector<TradeReplyRow>{};
    }

    void buyAboveTheMarket() {
        auto order = std::make_shared<TUserOrder>();
        order->setReqUser(std::string(kUser));
        order->setReqPassword(std::string(kPassword));
        order->setReqCode(kCode);
        order->setReqAmount("1");
        order->setReqPrice("999999");
        order->setReqBS(kTradeBuy);
        order->setReqKP(kTradeOpen);
        const std::string answer = send(order)->respContext().value_or("(none)");
        ASSERT_NE(answer.find("委托成功"), std::string::npos) << answer;
    }

    // The order tab's one row, as the client words it: resting ("已报入") and sent at
    // `sentBefore` or earlier.
    void expectResting(const std::string& sentBefore) {
        const auto orders = rows<TFindConsign>();
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].at(0), "已报入");
        EXPECT_EQ(orders[0].at(3), kCode);
        EXPECT_LT(std::string(orders[0].at(10)), sentBefore);
        EXPECT_TRUE(rows<TFindDeal>().empty()) << "no deal while the market is closed";
    }

    // The deal tab's row once the order filled (polled for up to a minute of real time).
    std::optional<TradeReplyRow> awaitDeal() {
        for (int tries = 0; tries < 600; ++tries) {
            const auto deals = rows<TFindDeal>();
            if (!deals.empty()) return deals.front();
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    // Whether rebar dealt at `price` between `from` and the end of the second `until`
    // ("HH:mm:ss") of the trading day: the simulator's own market, rebuilt from its seed.
    static bool dealtAt(const std::string& price, const std::string& day, const std::string& from,
                        const std::string& until, int64_t startMs) {
        std::string error;
        const auto catalogue = SimCatalogue::loadBundle(ReferencePrices::embedded(), SeededHash(std::stoull(kSeed)),
                                                        error, ContractMonths::ofWireMs(startMs));
        if (!catalogue) return false;
        for (const ProductDefinition& definition : catalogue->futures()) {
            if (definition.alias != kCode) continue;
            const ProductModel model(definition, SeededHash(std::stoull(kSeed)));
            const int64_t fromSeconds = simtest::wireMs(from) / 1000;
            const int64_t untilSeconds = simtest::wireMs(until) / 1000;
            const auto deals = HistoryBuilder(model).dealsOfDay(simtest::dayOf(day), DayReplay::kEndOfDay);
            for (std::size_t i = 1; i < deals.size(); ++i) {  // after the reference record
                if (deals[i].time >= fromSeconds && deals[i].time <= untilSeconds && std::to_string(deals[i].newPrice) == price)
                    return true;
            }
        }
        return false;
    }

    simtest::SimProcess sim_;
    std::shared_ptr<Vesk3Client> client_;
};

// Sent at 13:12, in the lunch break: rests, and fills with the afternoon's first deals.
TEST_F(SimBrokerSessions, AnOrderSentInTheLunchBreakFillsAtHalfPastOne) {
    const std::string start = "2026-12-14 13:12:00";
    startAndLogIn({"--start", start, "--speed", "1", "--speed-at", "2026-12-14 13:12:10=400", "--speed-at",
                   "2026-12-14 13:29:40=10"});
    if (HasFatalFailure()) return;
    buyAboveTheMarket();
    if (HasFatalFailure()) return;
    expectResting("13:12:10");

    const auto deal = awaitDeal();
    ASSERT_TRUE(deal) << "never filled";
    EXPECT_EQ(deal->at(1), "20261214");
    const std::string time(deal->at(2));
    EXPECT_GE(time, "13:30:00");
    EXPECT_LT(time, "13:30:30") << "at the afternoon's open";
    EXPECT_TRUE(dealtAt(std::string(deal->at(6)), "2026-12-14", "2026-12-14 13:30:00", "2026-12-14 " + time,
                        simtest::wireMs(start)))
        << "filled at " << deal->at(6) << ", not a price of the afternoon's deals";
    EXPECT_EQ(rows<TFindConsign>().at(0).at(0), "全部成交");
}

// Sent after the day's close: rests through the evening, and fills when the night
// session opens the next trading day.
TEST_F(SimBrokerSessions, AnOrderSentAfterTheCloseFillsAtTheNightOpen) {
    const std::string start = "2026-12-14 15:03:00";
    startAndLogIn({"--start", start, "--speed", "1", "--speed-at", "2026-12-14 15:03:10=6000", "--speed-at",
                   "2026-12-14 20:59:40=10"});
    if (HasFatalFailure()) return;
    buyAboveTheMarket();
    if (HasFatalFailure()) return;
    expectResting("15:03:10");

    const auto deal = awaitDeal();
    ASSERT_TRUE(deal) << "never filled";
    EXPECT_EQ(deal->at(1), "20261215") << "the night opens the next trading day";
    const std::string time(deal->at(2));
    EXPECT_GE(time, "21:00:00");
    EXPECT_LT(time, "21:00:30") << "at the night's open";
    EXPECT_TRUE(dealtAt(std::string(deal->at(6)), "2026-12-15", "2026-12-14 21:00:00", "2026-12-14 " + time,
                        simtest::wireMs(start)))
        << "filled at " << deal->at(6) << ", not a price of the night's deals";
}

}  // namespace
}  // namespace nuvela
