// What a long-running server keeps per session: once a quote client has subscribed and
// left, neither the market, the server nor the logon desk holds anything of it.
#include "platform/TcpStream.h"
#include "support/FakeQuoteServer.h"
#include "support/FrameBuilder.h"
#include "support/boot/FakeLogonDesk.h"
#include "quote/messages/QuoteFieldId.h"
#include "support/protocol/FakeQuoteMarket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace nuvela {
namespace {

using namespace std::chrono_literals;

// The count is one byte and each code a 16-bit word, which limits a frame to 255 codes of at most
// 65535. {5, 6} gives 02 05 00 06 00 after the header.
Bytes subscription(const std::vector<int32_t>& codes) {
    FrameBuilder frame(209);
    frame.writeByte(static_cast<uint32_t>(codes.size()));
    for (const int32_t code : codes) frame.writeWord(static_cast<uint32_t>(code));
    return frame.build();
}

// Four fixed-width fields: 64 + 24 + 24 + 255 = 367 bytes after the header, whatever the length of
// the texts.
Bytes logon() {
    return FrameBuilder(100).writeString("NV", 64).writeString("trader", 24).writeString("pw", 24).writeString("", 255).build();
}

// The condition is tested before the deadline, so it runs at least once even with a zero timeout.
bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class SessionBookkeepingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first test expects frames(), logons() and connections() to end up empty, so
        // recording is off and ended connections are dropped.
        server.setRecording(false);
        server.setForgetEndedConnections(true);
        ASSERT_TRUE(server.start());
        market = std::make_unique<FakeQuoteMarket>(server);
        desk = std::make_unique<FakeLogonDesk>(server);
        desk->setRecording(false);
        for (const int32_t code : {5, 6}) {
            _tCurrentHQ quote{};
            quote.CodeIndex = static_cast<uint32_t>(code);
            quote.Last_Price = 100;
            market->setQuote(quote);
        }
    }

    // A session: logs on, subscribes, gets its logon answer, leaves.
    void visit() {
        // A failed ASSERT returns from visit() only; the calling test carries on with its next
        // statement.
        auto client = TcpStream::connect("127.0.0.1", server.port(), 2000ms);
        ASSERT_TRUE(client);
        client->setIdleTimeout(5000ms);
        // Both frames leave in a single write, so the server has to find the boundary between them
        // in the stream.
        const Bytes bytes = [] {
            Bytes all = logon();
            const Bytes subscribe = subscription({5, 6});
            all.insert(all.end(), subscribe.begin(), subscribe.end());
            return all;
        }();
        ASSERT_TRUE(client->writeAll(bytes.data(), bytes.size()));
        uint8_t answer[64];
        ASSERT_GT(client->readSome(answer, sizeof answer), 0);
        // Leaving before the subscription is registered could let the tests pass with nothing to
        // clean up.
        ASSERT_TRUE(market->waitForSubscriptions({5, 6}));
        client->close();
    }

    // Declared first and so destroyed last, because the market and the desk are built on a
    // reference to it.
    FakeQuoteServer server;
    std::unique_ptr<FakeQuoteMarket> market;
    std::unique_ptr<FakeLogonDesk> desk;
};

TEST_F(SessionBookkeepingTest, ASessionThatLeftLeavesNothingBehind) {
    constexpr int kSessions = 20;
    for (int i = 0; i < kSessions; ++i) visit();
    // This wait needs the desk to count logons even while it records none.
    ASSERT_TRUE(desk->waitForLogons(kSessions));
    EXPECT_TRUE(desk->logons().empty()) << "logons kept";
    EXPECT_TRUE(server.frames().empty()) << "frames kept";
    // The total covers ended sessions too, so it stays at 20 while connections() drains to empty.
    EXPECT_EQ(server.connectionCount(), kSessions);
    EXPECT_TRUE(eventually([&] { return server.connections().empty(); })) << "records of ended connections kept";
    // Connection ids follow accept order from 1, so these are exactly the sessions visited above.
    for (int id = 1; id <= kSessions; ++id) EXPECT_TRUE(market->subscriptions(id).empty()) << id;
    // No push is built for anyone any more.
    EXPECT_EQ(market->pushChanges(10, 0, 0, {TSingleHQV3(5, QuoteFieldId::kLast, 101)}), 0);
}

// The subscriptions of a session that is still open stay; only the ended one goes.
TEST_F(SessionBookkeepingTest, OnlyTheEndedSessionsSubscriptionsGo) {
    // Connecting first makes this client connection 1 and the visitor connection 2, the ids
    // checked below.
    auto staying = TcpStream::connect("127.0.0.1", server.port(), 2000ms);
    ASSERT_TRUE(staying);
    const Bytes subscribe = subscription({6});
    ASSERT_TRUE(staying->writeAll(subscribe.data(), subscribe.size()));
    ASSERT_TRUE(market->waitForSubscriptions({6}));
    // The visitor also subscribes to 6, so both sessions overlap on the very code that has to
    // survive.
    visit();
    EXPECT_TRUE(eventually([&] { return market->subscriptions(2).empty(); }));
    EXPECT_EQ(market->subscriptions(1), (std::set<int32_t>{6}));
    EXPECT_EQ(market->pushChanges(10, 0, 0, {TSingleHQV3(6, QuoteFieldId::kLast, 101)}), 1);
}

}  // namespace
}  // namespace nuvela
