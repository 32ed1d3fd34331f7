// The trade-return push against the fake push server over loopback: which records are
// delivered, how the client reconnects, that one subscription replaces another, and that
// stopping joins its thread.
#include "TradeExchangeHarness.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "support/ThreadCounter.h"
#include "support/broker/FakeTradeReturnServer.h"
#include "trade/ImplTradeClientWithReturn.h"
#include "trade/TTradeReturn.h"
#include "trade/TradeData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using Fields = std::vector<std::string>;

class TradeReturnPush : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ImplTradeClientWithReturn::newClient().setServer("127.0.0.1", server.port());
        client = harness.makeClient("hs", "http", 1);
        TradeData::getInstance().setIsLogin(true);
        request->setListener(recorder);
    }

    void TearDown() override {
        ImplTradeClientWithReturn::newClient().close();
        request->setListener(nullptr);  // its recorder holds events whose contexts hold the request
        ImplTradeClientWithReturn::newClient().setServer(std::nullopt);
    }

    void subscribe() { client->sendRequest(request); }

    // The raw fields of every event delivered so far, in order.
    std::vector<Fields> deliveredRecords() const {
        std::vector<Fields> records;
        for (const auto& received : recorder->received()) records.push_back(received.event->getContext()->array());
        return records;
    }

    test::TradeExchangeHarness harness;
    FakeTradeReturnServer server;
    std::shared_ptr<Vesk3Client> client;
    std::shared_ptr<TTradeReturn> request = std::make_shared<TTradeReturn>();
    std::shared_ptr<test::EventRecorder> recorder = std::make_shared<test::EventRecorder>();
};

TEST_F(TradeReturnPush, DeliversCompleteRecordsOfTheLoggedInUserOnly) {
    subscribe();
    ASSERT_TRUE(server.waitForOpenConnections(1));
    server.pushRecord("0c|B|8001|C|4|2\r\n");           // accepted; the LF after the CR is an empty record
    server.pushRecord("a|B|8002|C|D\n");                // another account
    server.pushRecord("a|B|8001|C\n");                  // four fields
    server.pushRecord(std::string("q|B\0" "8001|C|1|1|\n", 16));  // a NUL separates like a bar
    server.pushRecord("d|\xB3\xC9|8001|x|y|\n");        // bytes are characters; a sixth, empty field
    server.pushRecord("s|B|8001|C|1|1|cut");            // cut by the end of the stream
    ASSERT_TRUE(recorder->waitForCount(3, 5000ms));
    server.closeAll();
    ASSERT_TRUE(server.waitForConnections(2)) << "reconnects after the end of the stream";

    const std::vector<Fields> expected = {
        {"0c", "B", "8001", "C", "4", "2"},
        {"q", "B", "8001", "C", "1", "1", ""},
        {"d", "\u00B3\u00C9", "8001", "x", "y", ""},
    };
    EXPECT_EQ(deliveredRecords(), expected);
    for (const auto& received : recorder->received()) EXPECT_NE(received.thread, std::this_thread::get_id());
    EXPECT_EQ(request->respArray(), (Fields{"已撤", "\u00B3\u00C9", "8001", "x", "y", ""}));
}

TEST_F(TradeReturnPush, DropsRecordsWhileNoTradeLoginIsInForce) {
    TradeData::getInstance().setIsLogin(false);
    subscribe();
    ASSERT_TRUE(server.waitForOpenConnections(1));
    server.pushRecord("a|B|8001|C|D\n");
    // The client reads the record before it sees the end of the stream and reconnects.
    server.closeAll();
    ASSERT_TRUE(server.waitForConnections(2));
    ASSERT_TRUE(server.waitForOpenConnections(1));
    TradeData::getInstance().setIsLogin(true);
    server.pushRecord("c|B|8001|C|D\n");
    ASSERT_TRUE(recorder->waitForCount(1, 5000ms));
    EXPECT_EQ(deliveredRecords(), (std::vector<Fields>{{"c", "B", "8001", "C", "D"}}));
}

TEST_F(TradeReturnPush, RecordsOverTheCapEndTheConnection) {
    subscribe();
    ASSERT_TRUE(server.waitForOpenConnections(1));
    server.pushRecord("a|B|8001|" + std::string(test::transportTiming().caps.tradeReturnRecord, 'x') + "|D\n");
    ASSERT_TRUE(server.waitForConnections(2)) << "the oversized record ended the connection";
    ASSERT_TRUE(server.waitForOpenConnections(1));
    server.pushRecord("c|B|8001|C|D\n");
    ASSERT_TRUE(recorder->waitForCount(1, 5000ms));
    EXPECT_EQ(deliveredRecords(), (std::vector<Fields>{{"c", "B", "8001", "C", "D"}}));
}

TEST_F(TradeReturnPush, BacksOffAgainstAServerThatClosesAtOnce) {
    Timing timing = test::transportTiming();
    timing.backoffInitial = 100ms;
    timing.backoffMax = 3000ms;
    Timing::set(timing);
    server.closeOnAccept(true);
    subscribe();
    // Pauses of 0.1, 0.2, 0.4, 0.8 s: five connections in the first two seconds at most.
    std::this_thread::sleep_for(2000ms);
    const int connections = server.connectionCount();
    EXPECT_GE(connections, 3);
    EXPECT_LE(connections, 6);
}

TEST_F(TradeReturnPush, ASecondSubscriptionReplacesTheFirst) {
    subscribe();
    ASSERT_TRUE(server.waitForOpenConnections(1));
    const auto second = std::make_shared<TTradeReturn>();
    const auto secondRecorder = std::make_shared<test::EventRecorder>();
    second->setListener(secondRecorder);
    client->sendRequest(second);
    ASSERT_TRUE(server.waitForConnections(2));
    ASSERT_TRUE(server.waitForOpenConnections(1));
    EXPECT_EQ(server.pushRecord("c|B|8001|C|D\n"), 1);
    ASSERT_TRUE(secondRecorder->waitForCount(1, 5000ms));
    EXPECT_EQ(recorder->count(), 0u);
    EXPECT_EQ(server.connectionCount(), 2);
    second->setListener(nullptr);
}

// A listener that subscribes again from the push thread itself, as a window reacting to
// a record might: the push thread cannot join itself.
class Resubscriber : public Vesk3EventListener {
public:
    explicit Resubscriber(std::shared_ptr<Vesk3Client> client) : mClient(std::move(client)) {}
    void onEvent(std::shared_ptr<Vesk3Event>) override {
        if (!mDone.exchange(true)) mClient->sendRequest(std::make_shared<TTradeReturn>());
    }

private:
    std::shared_ptr<Vesk3Client> mClient;
    std::atomic<bool> mDone{false};
};

// The push thread that subscribed again from its listener ends once the listener returns; a
// close that comes as soon as the new subscription connects joins it with the new one.
TEST_F(TradeReturnPush, AListenerMaySubscribeAgainFromThePushThread) {
    const ThreadCounter threads;
    request->setListener(std::make_shared<Resubscriber>(client));
    subscribe();
    ASSERT_TRUE(server.waitForOpenConnections(1));
    server.pushRecord("c|B|8001|C|D\n");
    ASSERT_TRUE(server.waitForConnections(2));
    EXPECT_TRUE(server.waitForOpenConnections(1));
    ImplTradeClientWithReturn::newClient().close();
    EXPECT_TRUE(threads.waitForBaseline()) << "a push thread left unjoined";
}

TEST_F(TradeReturnPush, StopJoinsThePushThreadWithinASecond) {
    const ThreadCounter threads;
    subscribe();
    ASSERT_TRUE(server.waitForOpenConnections(1));
    const auto before = std::chrono::steady_clock::now();
    ImplTradeClientWithReturn::newClient().close();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_TRUE(server.waitForOpenConnections(0));
    EXPECT_TRUE(threads.waitForBaseline());
}

}  // namespace
}  // namespace nuvela
