// Keeping the front's clients connected: a lost connection is logged on again with a
// growing pause while the server refuses, and its subscriptions and snapshots are sent
// again; a deliberate end never logs on again; a connection that goes silent is ended.
#include "FrontTestSupport.h"

#include "quote/Vesk3Client.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuoteUserLogoutV3.h"
#include "quote/session/LastPushTime.h"
#include "support/FrameBuilder.h"
#include "support/FrameReader.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <thread>

namespace nuvela::sessiontest {
namespace {

using ReconnectionTest = FrontTest;

// The code lists of the frames of this opcode that arrived on the connection, in order.
std::vector<std::vector<int32_t>> codeListsOn(const FakeQuoteServer& server, uint16_t opcode, int connectionId) {
    std::vector<std::vector<int32_t>> lists;
    for (const auto& frame : server.framesWithOpcode(opcode)) {
        if (frame.connectionId != connectionId) continue;
        FrameReader reader(frame);
        std::vector<int32_t> codes(reader.readByte());
        for (auto& code : codes) code = static_cast<int32_t>(reader.readWord());
        lists.push_back(std::move(codes));
    }
    return lists;
}

std::size_t codeCount(const std::vector<std::vector<int32_t>>& lists) {
    std::size_t count = 0;
    for (const auto& list : lists) count += list.size();
    return count;
}

TEST_F(ReconnectionTest, ALostFuturesConnectionLogsOnAgainWithBackoffAndRestoresItsRequests) {
    const auto client = frontFutures();
    ASSERT_TRUE(client);
    const int firstConnection = lastLogonConnection(*futuresDesk);

    // A page shows two products and follows three hundred.
    auto snapshot = std::make_shared<TQuoteReqPriceTable>();
    snapshot->addCode(5);
    snapshot->addCode(6);
    ASSERT_TRUE(front->sendRequest(0, snapshot, &page));
    auto subscription = std::make_shared<TQuoteSetCodeV3>();
    std::set<int32_t> followed;
    for (int32_t code = 1000; code < 1300; ++code) {
        subscription->addCode(code);
        followed.insert(code);
    }
    ASSERT_TRUE(front->sendRequest(0, subscription, &page));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions(followed));

    // The server drops the connection and refuses new ones for a while.
    futures.stopListening();
    futures.closeConnection(firstConnection);
    constexpr int kRefusedLogons = 4;
    ASSERT_TRUE(boot.waitForConnections(1 + kRefusedLogons, 10s));
    futures.resumeListening();
    ASSERT_TRUE(futuresDesk->waitForLogons(2, 10s));
    const int secondConnection = lastLogonConnection(*futuresDesk);
    EXPECT_NE(secondConnection, firstConnection);
    EXPECT_EQ(futuresDesk->logons().back().regCode, kRegCode);

    // Each refused logon waited longer than the one before: 40, 80, 160, 320 ms.
    const auto accepted = boot.acceptTimes();
    Millis pause = sessionTiming().backoffInitial;
    for (int attempt = 2; attempt <= kRefusedLogons; ++attempt) {
        pause = std::min(pause * 2, sessionTiming().backoffMax);
        EXPECT_GE(accepted[attempt] - accepted[attempt - 1], pause * 8 / 10) << "before logon " << attempt;
    }

    // The new connection gets the whole subscription set (255 + 45 codes) and the snapshot.
    ASSERT_TRUE(futures.waitForFrames([&](const std::vector<InboundFrame>& frames) {
        std::size_t subscribed = 0;
        bool snapshotSent = false;
        for (const auto& frame : frames) {
            if (frame.connectionId != secondConnection) continue;
            if (frame.opcode == 209) subscribed += FrameReader(frame).readByte();
            snapshotSent = snapshotSent || frame.opcode == 123;
        }
        return subscribed >= followed.size() && snapshotSent;
    }));
    const auto subscriptions = codeListsOn(futures, 209, secondConnection);
    ASSERT_EQ(subscriptions.size(), 2u);
    EXPECT_EQ(subscriptions[0].size(), 255u);
    EXPECT_EQ(codeCount(subscriptions), followed.size());
    EXPECT_EQ(futuresMarket->subscriptions(secondConnection), followed);
    EXPECT_EQ(codeListsOn(futures, 123, secondConnection), (std::vector<std::vector<int32_t>>{{5, 6}}));

    // The GUI heard of the loss, of each failed logon and of the good one.
    ASSERT_TRUE(runUntil([&] { return states.has(ConnectionRole::Futures, ConnectionState::Connected); }));
    ASSERT_GE(states.events.size(), 2u);
    EXPECT_EQ(states.events.front().state, ConnectionState::Reconnecting);
    EXPECT_EQ(states.events.front().attempts, 0);
    EXPECT_GE(states.events.back().attempts, kRefusedLogons);
    // Neither the loss nor the failed logons tell the pages to ask again; the good logon does, once.
    EXPECT_EQ(views.restored, (std::vector<int32_t>{0}));
}

TEST_F(ReconnectionTest, ALostStockConnectionLogsOnDirectlyToItsOwnServer) {
    const auto client = frontStock();
    ASSERT_TRUE(client);
    const int firstConnection = lastLogonConnection(*stockDesk);
    auto subscription = std::make_shared<TQuoteSetCodeV3>();
    subscription->addCode(600);
    ASSERT_TRUE(front->sendRequest(1, subscription, &page));
    ASSERT_TRUE(stockMarket->waitForSubscriptions({600}));

    stock.closeConnection(firstConnection);
    ASSERT_TRUE(stockDesk->waitForLogons(2));
    const int secondConnection = lastLogonConnection(*stockDesk);
    EXPECT_TRUE(stock.waitForFrames([&](const std::vector<InboundFrame>& frames) {
        for (const auto& frame : frames)
            if (frame.connectionId == secondConnection && frame.opcode == 209) return true;
        return false;
    }));
    EXPECT_EQ(codeListsOn(stock, 209, secondConnection), (std::vector<std::vector<int32_t>>{{600}}));
    EXPECT_EQ(boot.connectionCount(), 0);
    ASSERT_TRUE(runUntil([&] { return states.has(ConnectionRole::Stock, ConnectionState::Connected); }));
    // The page shown hears that the stock connection is back (and only that), to ask again.
    EXPECT_EQ(views.restored, (std::vector<int32_t>{1}));
}

// A lost connection tells when its prices froze in exchange time: the futures connection
// the time of its last push, the stock connection, which took no push, the server clock's
// last report (its time-sync answers).
TEST_F(ReconnectionTest, ALostConnectionTellsTheExchangeTimeOfItsLastPush) {
    const double serverDays = 46367.0 + 7.0 / 24.0;  // 2026-12-11 07:00 UTC: 15:00 at the exchange
    futuresMarket->setClock(serverDays);
    stockMarket->setClock(serverDays);
    views.shown = &page;
    const auto futuresClient = frontFutures();
    const auto stockClient = frontStock();
    ASSERT_TRUE(futuresClient && stockClient);
    auto subscription = std::make_shared<TQuoteSetCodeV3>();
    subscription->addCode(5);
    ASSERT_TRUE(front->sendRequest(0, subscription, &page));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({5}));
    ASSERT_TRUE(runUntil([&] { return LastPushTime::serverClockWireSeconds() % 86400 == 15 * 3600; }));
    const int64_t serverClock = LastPushTime::serverClockWireSeconds();
    futuresMarket->pushChanges(14, 59, 58, {TSingleHQV3(5, QuoteFieldId::kLast, 12345)});
    ASSERT_TRUE(runUntil([&] { return !page.seen("push").empty(); }));

    futuresDesk->setReply(LogonReply::refuse(5));
    stockDesk->setReply(LogonReply::refuse(5));
    futures.closeConnection(lastLogonConnection(*futuresDesk));
    stock.closeConnection(lastLogonConnection(*stockDesk));
    ASSERT_TRUE(runUntil([&] {
        return states.has(ConnectionRole::Futures, ConnectionState::Reconnecting) &&
               states.has(ConnectionRole::Stock, ConnectionState::Reconnecting);
    }));
    for (const ConnectionStateEvent& event : states.events) {
        if (event.state != ConnectionState::Reconnecting) continue;
        if (event.role == ConnectionRole::Futures) {
            EXPECT_EQ(event.pricesFrozenAt, serverClock - 2) << "the push's 14:59:58 on the server's day";
        } else {
            EXPECT_EQ(event.pricesFrozenAt, serverClock) << "no push: the server clock";
        }
    }
}

// A window opened while a connection is down learns of the loss, and when it happened, as
// it registers; once the connection is back there is nothing to tell.
TEST_F(ReconnectionTest, AListenerThatJoinsWhileTheConnectionIsDownHearsOfTheLossAtOnce) {
    const auto client = frontStock();
    ASSERT_TRUE(client);
    stockDesk->setReply(LogonReply::refuse(5));
    const auto beforeCut = std::chrono::system_clock::now();
    stock.closeConnection(lastLogonConnection(*stockDesk));
    ASSERT_TRUE(runUntil([&] { return states.has(ConnectionRole::Stock, ConnectionState::Reconnecting); }));
    ASSERT_TRUE(stockDesk->waitForLogons(2)) << "a refused logon follows";

    StateLog late;
    front->addListener(&late);
    ASSERT_EQ(late.events.size(), 1u);
    EXPECT_EQ(late.events[0].role, ConnectionRole::Stock);
    EXPECT_EQ(late.events[0].state, ConnectionState::Reconnecting);
    EXPECT_EQ(late.events[0].attempts, 0) << "the event of the loss, not of a retry";
    EXPECT_GE(late.events[0].at, beforeCut);
    EXPECT_LE(late.events[0].at, std::chrono::system_clock::now());

    stockDesk->setReply(LogonReply::accept());
    ASSERT_TRUE(runUntil([&] { return late.has(ConnectionRole::Stock, ConnectionState::Connected); }));
    StateLog afterwards;
    front->addListener(&afterwards);
    EXPECT_TRUE(afterwards.events.empty()) << "up again: nothing to tell";
    front->removeListener(&late);
    front->removeListener(&afterwards);
}

struct DeliberateCase {
    std::string name;
    std::function<void(NetClient&, Vesk3Client&)> end;
    bool tellsEnded;  // the GUI hears that the connection ended
};

void PrintTo(const DeliberateCase& c, std::ostream* os) { *os << c.name; }

class DeliberateEndTest : public FrontTest, public ::testing::WithParamInterface<DeliberateCase> {};

TEST_P(DeliberateEndTest, NeverLogsOnAgain) {
    futures.answerWith(215, FrameBuilder(215).build());  // the logout's answer: a bare header
    const auto client = frontFutures();
    ASSERT_TRUE(client);
    const int connection = lastLogonConnection(*futuresDesk);

    GetParam().end(*front, *client);

    EXPECT_TRUE(futures.waitForPeerClose(connection));
    // Far past the first backoff pause: nothing comes back.
    EXPECT_FALSE(boot.waitForConnections(2, 400ms));
    EXPECT_EQ(futuresDesk->logons().size(), 1u);
    if (GetParam().tellsEnded) {
        EXPECT_TRUE(runUntil([&] { return states.has(ConnectionRole::Futures, ConnectionState::Ended); }));
    }
    gui.runPending();
    EXPECT_FALSE(states.has(ConnectionRole::Futures, ConnectionState::Reconnecting));
}

INSTANTIATE_TEST_SUITE_P(
    Session, DeliberateEndTest,
    ::testing::Values(
        DeliberateCase{"ClientShutDown", [](NetClient&, Vesk3Client& client) { client.shutdown(); }, true},
        DeliberateCase{"Logout",
                       [](NetClient&, Vesk3Client& client) { client.sendRequest(std::make_shared<TQuoteUserLogoutV3>()); },
                       true},
        DeliberateCase{"ReplacedByANewLogin", [](NetClient& front, Vesk3Client&) { front.setNetClient(nullptr); },
                       false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ReconnectionTest, AConnectionThatGoesSilentIsEndedAndLoggedOnAgain) {
    Timing timing = sessionTiming();
    timing.livenessIntervals = 3;  // 300 ms without a byte
    Timing::set(timing);
    const auto client = frontFutures();
    ASSERT_TRUE(client);
    const int firstConnection = lastLogonConnection(*futuresDesk);

    // While the keep-alives are answered the connection stays.
    EXPECT_FALSE(futures.waitForPeerClose(firstConnection, 3 * timing.livenessTimeout()));
    EXPECT_EQ(futuresDesk->logons().size(), 1u);

    const auto stalled = std::chrono::steady_clock::now();
    futures.stall(firstConnection);
    ASSERT_TRUE(futures.waitForPeerClose(firstConnection));
    // The last answer came at most one keep-alive interval before the stall.
    EXPECT_GE(std::chrono::steady_clock::now() - stalled, timing.livenessTimeout() - 2 * timing.keepAliveInterval);
    ASSERT_TRUE(futuresDesk->waitForLogons(2));
    EXPECT_EQ(boot.connectionCount(), 2);
    ASSERT_TRUE(runUntil([&] { return states.has(ConnectionRole::Futures, ConnectionState::Connected); }));
}


// A server that stops answering and then sends one byte every 50 ms, never a whole frame
// (a push of 400 bytes would take 20 s): the connection is ended within the liveness time
// of its last whole frame, however the bytes keep coming, and logged on again.
TEST_F(ReconnectionTest, AServerThatTricklesBytesButNoWholeFrameIsEndedAndLoggedOnAgain) {
    Timing timing = sessionTiming();
    timing.livenessIntervals = 3;  // 300 ms without a whole frame
    Timing::set(timing);
    const auto client = frontFutures();
    ASSERT_TRUE(client);
    const int firstConnection = lastLogonConnection(*futuresDesk);

    std::vector<TSingleHQV3> items;
    for (int32_t code = 1; code <= 55; ++code) items.emplace_back(code, QuoteFieldId::kLast, 7000 + code);
    const Bytes push = QuoteReplyFrames::fieldPush(10, 0, 1, items);
    ASSERT_GE(push.size(), 350u);
    futures.stall(firstConnection);  // the keep-alives go unanswered
    const auto stalled = std::chrono::steady_clock::now();
    std::thread trickle([&] { futures.sendRaw(firstConnection, push, 1, 50ms); });
    const bool dropped = futures.waitForPeerClose(firstConnection, 3s);
    const auto droppedAfter = std::chrono::steady_clock::now() - stalled;
    futures.closeConnection(firstConnection);  // ends the trickle however the test went
    trickle.join();
    ASSERT_TRUE(dropped) << "the trickle kept the connection open";
    // The last whole frame (a keep-alive answer) came at most one interval before the stall.
    EXPECT_GE(droppedAfter, timing.livenessTimeout() - 2 * timing.keepAliveInterval);
    EXPECT_LT(droppedAfter, timing.livenessTimeout() + 1s);
    EXPECT_GT(futures.connection(firstConnection)->bytesSent, 0u);
    ASSERT_TRUE(runUntil([&] { return states.has(ConnectionRole::Futures, ConnectionState::Reconnecting); }));
    ASSERT_TRUE(futuresDesk->waitForLogons(2));
    ASSERT_TRUE(runUntil([&] { return states.has(ConnectionRole::Futures, ConnectionState::Connected); }));
}
}  // namespace
}  // namespace nuvela::sessiontest
