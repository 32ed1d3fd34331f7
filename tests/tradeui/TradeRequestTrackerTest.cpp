// Per-request answers on the GUI thread: only outstanding requests are answered, once,
// and a tracker that is gone leaves late answers nothing to reach.
#include "TradeUiFixture.h"

#include "platform/MainThread.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "trade/TFindMoney.h"
#include "trade/TradeData.h"
#include "trade/TUserTradeLogin.h"
#include "tradeui/TradeRequestTracker.h"

#include <QCoreApplication>
#include <QThread>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;

// Runs requests through a tracker against a local broker gateway and counts the handler calls. A
// delay on the gateway keeps the answers under way while a test forgets a request or destroys the
// tracker. The event loop is pumped afterwards, and the gateway's exchange count shows that the
// requests really went out.
class TradeRequestTrackerTest : public TradeUiFixture {
protected:
    // Reads the port from the gateway, which must therefore be built first. The login is entered
    // in the TradeData singleton too, so the client and the login state name the same user.
    std::shared_ptr<Vesk3Client> clientFor(const BrokerGateway& gateway) {
        auto account = std::make_shared<Vesk3Account>();
        account->set_host("127.0.0.1");
        account->set_port(gateway.port());
        account->set_clientType("jsd");
        account->set_protocol("http");
        account->set_user(kUser);
        account->set_password(kPassword);
        auto client = Vesk3Client::newClient();
        client->set_account(account);
        TradeData::getInstance().setLogin(client, "jsd", kUser, kPassword);
        return client;
    }
};

TEST_F(TradeRequestTrackerTest, AnswersReachTheirHandlerOnceOnTheGuiThreadUnlessForgotten) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    gateway.setDelay(50ms);
    const auto client = clientFor(gateway);
    TradeRequestTracker tracker;
    auto kept = std::make_shared<TUserTradeLogin>();
    kept->setReqUser(std::string(kUser));
    kept->setReqPassWord(std::string(kPassword));
    auto forgotten = std::make_shared<TUserTradeLogin>();
    forgotten->setReqUser(std::string(kUser));
    forgotten->setReqPassWord(std::string(kPassword));
    int keptCalls = 0;
    int forgottenCalls = 0;
    bool onGuiThread = false;
    bool succeeded = false;
    ASSERT_TRUE(tracker.send<TUserTradeLogin>(client, kept, [&](TUserTradeLogin& answered, Vesk3Context&) {
        ++keptCalls;
        onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread() && MainThread::isMainThread();
        succeeded = answered.respIsSuccess();
    }));
    ASSERT_TRUE(tracker.send<TUserTradeLogin>(client, forgotten,
                                              [&](TUserTradeLogin&, Vesk3Context&) { ++forgottenCalls; }));
    EXPECT_EQ(tracker.outstandingCount(), 2u);
    // A request is known by its address, so the test's own shared pointer keeps that address valid
    // for forget and for the check after it.
    tracker.forget(forgotten.get());
    EXPECT_FALSE(tracker.isOutstanding(forgotten.get()));
    EXPECT_EQ(client->getListener(), nullptr) << "the shared client's listener is left alone";
    ASSERT_TRUE(pumpUntil([&] { return keptCalls > 0; }));
    // One call does not prove "once": settling gives a second call, or one for the forgotten
    // request, the chance to show before the counts are compared.
    ASSERT_TRUE(settle());
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(forgottenCalls, 0);
    EXPECT_TRUE(onGuiThread);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(tracker.outstandingCount(), 0u);
    // Forgetting drops the handler and not the exchange, so the gateway still sees both requests.
    EXPECT_EQ(gateway.exchangeCount(), 2u);
    client->shutdown();
}

TEST_F(TradeRequestTrackerTest, AnswersOutliveTheirTrackerHarmlessly) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    gateway.setDelay(100ms);
    const auto client = clientFor(gateway);
    int calls = 0;
    {
        // The block ends the tracker while the three delayed answers are still due. The counter
        // lives outside it, so a handler that ran late would be counted.
        TradeRequestTracker tracker;
        for (int i = 0; i < 3; ++i) {
            auto money = std::make_shared<TFindMoney>();
            tracker.send<TFindMoney>(client, money, [&](TFindMoney&, Vesk3Context&) { ++calls; });
        }
    }
    ASSERT_TRUE(settle());
    pumpFor(50ms);
    // Three exchanges show that the requests were sent, so zero calls means dropped answers.
    EXPECT_EQ(gateway.exchangeCount(), 3u);
    EXPECT_EQ(calls, 0);
    client->shutdown();
}

TEST_F(TradeRequestTrackerTest, NothingIsSentWithoutAClient) {
    TradeRequestTracker tracker;
    int calls = 0;
    // A null client makes send return false and register nothing; the pump below would reveal a
    // handler called later.
    EXPECT_FALSE(tracker.send<TFindMoney>(nullptr, std::make_shared<TFindMoney>(),
                                          [&](TFindMoney&, Vesk3Context&) { ++calls; }));
    EXPECT_EQ(tracker.outstandingCount(), 0u);
    pumpFor(20ms);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace nuvela::test
