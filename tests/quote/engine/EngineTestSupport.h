#pragma once
// Shared pieces of the engine tests: requests of each road with easy-to-check bodies, a
// listener that records what reached it (and on which thread), a log capture, and a
// fixture that scales the timing down and gives each test a fake server and a client.
#include "platform/Timing.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3EventListener.h"
#include "quote/Vesk3Request.h"
#include "support/FakeQuoteServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nuvela::enginetest {

using namespace std::chrono_literals;

// Opcodes of the test messages (none of them is a real message of the protocol).
inline constexpr uint16_t kShortOpCode = 300;
inline constexpr uint16_t kHistoryOpCode = 310;
inline constexpr uint16_t kQueuedOpCode = 401;
inline constexpr uint16_t kPushOpCode = 402;
inline constexpr uint16_t kProbeOpCode = 403;
inline constexpr uint16_t kUnknownOpCode = 999;
inline constexpr uint16_t kLogonOpCode = 100;

// A request whose body is one u32 and whose answer is one u32. It remembers whether its
// parser ran, so tests can tell "parsed zeros" from "not parsed at all".
class ValueRequest : public Vesk3Request {
public:
    ValueRequest(uint16_t opcode, uint32_t value) : mOpCode(opcode), mValue(value) {}
    int32_t getOperatingCode() const override { return mOpCode; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

    bool parsed() const { return mParsed.load(); }
    bool hadReader() const { return mHadReader.load(); }
    uint32_t answer() const { return mAnswer.load(); }

private:
    const uint16_t mOpCode;
    const uint32_t mValue;
    std::atomic<bool> mParsed{false};
    std::atomic<bool> mHadReader{false};
    std::atomic<uint32_t> mAnswer{0};
};

// On a connection of its own ("short-connection").
std::shared_ptr<ValueRequest> shortRequest(uint32_t value);
// Queued for the long connection (the default engine).
std::shared_ptr<ValueRequest> queuedRequest(uint32_t value);

// A history request: the long-connection engine runs it on a connection of its own.
class HistoryRequest : public ValueRequest {
public:
    explicit HistoryRequest(uint32_t value) : ValueRequest(kHistoryOpCode, value) {}
    bool isHistoryRequest() const override { return true; }
};

// A logon on the short-connection engine: an answer whose result byte is 0 makes its own
// context the client's master context, which turns its socket into the long connection.
class LogonRequest : public Vesk3Request {
public:
    LogonRequest();
    int32_t getOperatingCode() const override { return kLogonOpCode; }
    bool isLogonRequest() const override { return true; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;
};

// A trade request: never framed, routed to the installed trade router.
class TradeRequest : public Vesk3Request {
public:
    bool isTradeRequest() const override { return true; }
};

Bytes logonAnswer(uint8_t result = 0);
Bytes valueFrame(uint16_t opcode, uint32_t value);

// Ordered record of every delivery to any listener of a test, with the listener's name.
class DeliveryLog {
public:
    void add(const std::string& who);
    std::vector<std::string> entries() const;

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mEntries;
};

// Records the events it gets; tests wait on it.
class RecordingListener : public Vesk3EventListener {
public:
    RecordingListener(std::string name, std::shared_ptr<DeliveryLog> log = nullptr);
    void onEvent(std::shared_ptr<Vesk3Event> event) override;

    std::vector<std::shared_ptr<Vesk3Event>> events() const;
    std::vector<std::thread::id> threads() const;
    std::size_t count() const;
    // Drops the recorded events: they hold contexts, which hold the client and the request,
    // which may hold this listener.
    void clear();
    bool waitForCount(std::size_t n, Millis timeout = Millis(5000)) const;
    // Events whose request is of type R.
    template <class R>
    std::vector<std::shared_ptr<R>> requestsOfType() const;

private:
    const std::string mName;
    const std::shared_ptr<DeliveryLog> mLog;
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::vector<std::shared_ptr<Vesk3Event>> mEvents;
    std::vector<std::thread::id> mThreads;
};

// Captures log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    std::size_t countEqual(const std::string& line) const;
    bool contains(const std::string& line) const;

private:
    std::shared_ptr<std::mutex> mMutex;
    std::shared_ptr<std::vector<std::string>> mLines;
};

std::shared_ptr<Vesk3Request> requestOf(const std::shared_ptr<Vesk3Event>& event);

// Scaled-down timing, a started fake server and a client pointed at it, with a client
// listener. Everything is shut down and the timing restored afterwards.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static Timing scaledTiming();
    // A client on the fake server with the test's client listener; shut down at the end.
    std::shared_ptr<Vesk3Client> makeClient(bool withHost = true);
    // A listener that logs its deliveries in `deliveries`; its events are dropped at the end.
    std::shared_ptr<RecordingListener> recordingListener(const std::string& name);
    // Sends a logon and waits until its socket runs as the long connection (a queued probe
    // request has come out on it); returns the fake's connection id of it (0 on failure).
    int logOn(const std::shared_ptr<Vesk3Client>& client);

    FakeQuoteServer server;
    std::shared_ptr<DeliveryLog> deliveries = std::make_shared<DeliveryLog>();
    std::shared_ptr<RecordingListener> clientListener;
    std::shared_ptr<Vesk3Client> client;

private:
    std::vector<std::shared_ptr<Vesk3Client>> mClients;
    std::vector<std::shared_ptr<RecordingListener>> mListeners;
};

template <class R>
std::vector<std::shared_ptr<R>> RecordingListener::requestsOfType() const {
    std::vector<std::shared_ptr<R>> found;
    for (const auto& event : events())
        if (auto request = std::dynamic_pointer_cast<R>(requestOf(event))) found.push_back(std::move(request));
    return found;
}

// Polls a condition every few milliseconds until it holds or the timeout passes.
bool eventually(const std::function<bool()>& condition, Millis timeout = Millis(5000));

}  // namespace nuvela::enginetest
