#pragma once
// What the trade window tests share: user defaults and home in a temporary folder, the
// trade state emptied, the trade router installed with short timings, alerts recorded
// instead of run, and broker gateways (a stateful desk behind the fake HTTP or TCP
// gateway) that the configured trade servers point at.
#include "foundation/TradeSite.h"
#include "platform/Timing.h"
#include "support/broker/FakeTradeHttpServer.h"
#include "support/broker/FakeTradeLineServer.h"
#include "support/broker/FakeTradeReturnServer.h"
#include "support/broker/desk/BrokerDesk.h"
#include "tradeui/TradeAlert.h"
#include "../trade/UserDefaultsSandbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nuvela::test {

inline constexpr const char* kUser = "TRADER7731";
inline constexpr const char* kPassword = "Pw-s3cret-42";

// One broker gateway: a desk of the type with the account kUser / kPassword, behind an
// HTTP or a TCP line gateway, and behind one of the other transport too once addLine() is
// called (one book over two lines, as the simulator's broker types have). The desk's clock
// may run ahead of the true time (behind it when negative). Answers can be held back for a
// while (delay).
class BrokerGateway {
public:
    BrokerGateway(const std::string& type, BrokerTransport transport,
                  std::chrono::seconds clockAhead = std::chrono::seconds(0));
    ~BrokerGateway();

    // A gateway of the other transport in front of the same desk.
    void addLine(BrokerTransport transport);
    int port() const { return port(mTransport); }
    int port(BrokerTransport transport) const;
    std::size_t exchangeCount() const;
    std::vector<std::string> params() const;  // the Param texts received, in order (over each line in turn)
    void setDelay(std::chrono::milliseconds delay) { mDelay = delay; }
    void stall();  // no answer until the client gives up
    void closeWithoutByte();  // each request is read and its connection closed unanswered
    void answerOversize(std::size_t length);  // an answer of `length` bytes
    void answerRawBytes(std::string bytes);    // every answer these bytes as they are (a TCP line's end too)
    void clearFault();
    // A request whose Param text starts with the prefix is acted on by the desk at once; its
    // answer leaves `late` afterwards (a gateway that answers after the client gave up).
    void answerLate(std::string prefix, std::chrono::milliseconds late);
    // A request whose Param text starts with the prefix reaches the desk no sooner than
    // `until` (a broker that answers nothing of that kind for a while).
    void holdUntil(std::string prefix, std::chrono::steady_clock::time_point until);
    // The Param texts received that start with the prefix.
    std::size_t countParams(const std::string& prefix) const;
    // The gateway goes away mid-session: its server stops, and every later exchange finds
    // nobody at its port.
    void kill();
    const std::string& type() const { return mType; }
    BrokerTransport transport() const { return mTransport; }
    // Every answer is this text instead of the desk's.
    void answerWith(std::string text);
    // A request whose Param text starts with the prefix is acted on by the desk and answered
    // with this text instead of the desk's.
    void replaceAnswer(std::string prefix, std::string text);
    TradeSite site(const std::string& name) const { return site(name, mTransport); }
    TradeSite site(const std::string& name, BrokerTransport transport) const;
    BrokerDesk& desk() { return *mDesk; }
    FixedBrokerMarket& market() { return *mMarket; }

private:
    BrokerAnswer answer(const BrokerExchange& exchange);

    std::string mType;
    BrokerTransport mTransport;
    std::shared_ptr<FixedBrokerMarket> mMarket;
    std::unique_ptr<BrokerDesk> mDesk;
    std::atomic<std::chrono::milliseconds> mDelay{std::chrono::milliseconds(0)};
    std::shared_ptr<std::string> mFixedAnswer;
    struct AnswerTiming {
        std::string latePrefix;
        std::chrono::milliseconds late{0};
        std::string heldPrefix;
        std::chrono::steady_clock::time_point heldUntil{};
        std::string replacedPrefix;
        std::string replacement;
    };
    mutable std::mutex mTimingMutex;
    AnswerTiming mTiming;
    std::unique_ptr<FakeTradeHttpServer> mHttp;
    std::unique_ptr<FakeTradeLineServer> mLine;
};

// The trade-return push server of a test: the push client connects to it from attach()
// to detach(), and carry() sends a desk's order records out on it, as the simulator does.
class TestPushServer : public FakeTradeReturnServer {
public:
    bool attach();  // starts it; the push client is pointed here
    void detach();  // ends the push connection, the client forgets the server, stops it
    void carry(BrokerGateway& gateway);
};

class TradeUiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The configured trade servers.
    void useSites(const std::vector<TradeSite>& sites);
    // A session at the gateway's desk in the trade state, with the user (kUser unless
    // given) and kPassword over the gateway's transport (or the one given), logged in at the
    // desk (false when the desk refused) and flagged logged in.
    bool logInAt(BrokerGateway& gateway);
    bool logInAt(BrokerGateway& gateway, BrokerTransport transport, const std::string& user = kUser);
    // Turns Qt's loop until pred holds; false when the time ran out.
    static bool pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
    // Turns Qt's loop for a while (lets late answers arrive).
    static void pumpFor(std::chrono::milliseconds time);
    // Every trade exchange in flight has ended, and the answers posted by them have run.
    static bool settle();
    // The catalogue the code table is resolved in (the bundle's).
    static void loadCatalogue();
    // The broker's tradable products as a login stores them: cu2503 of 上期所.
    static void useCopper();
    // The terminal forgets the account's unknown orders and the order numbers it knew, as on a
    // new trading day: for a test that starts over at a fresh desk, which numbers its orders
    // from 1 again.
    static void startAfresh();
    std::string defaultsText() const;
    bool defaultsFileExists() const;

    std::vector<TradeAlertContent> alerts;
    std::unique_ptr<UserDefaultsSandbox> sandbox;
    std::string home;
    std::string previousHome;
};

}  // namespace nuvela::test
