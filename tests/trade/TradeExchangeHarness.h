#pragma once
// Sends trade requests through a real Vesk3Client with the trade router installed, as the
// trade windows do, and records where their events land: the request's own listener on
// the worker thread, and the client's listener through the GUI-thread adapter into a
// MainThreadQueue that the test thread drains.
#include "platform/MainThread.h"
#include "platform/Timing.h"
#include "quote/Vesk3EventListener.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nuvela {

class RequestTrade;
class Vesk3Client;
class Vesk3Context;
class Vesk3Event;

namespace test {

// Records every event with the thread it arrived on.
class EventRecorder : public Vesk3EventListener {
public:
    struct Received {
        std::shared_ptr<Vesk3Event> event;
        std::thread::id thread;
    };

    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    std::vector<Received> received() const;
    std::size_t count() const;
    bool waitForCount(std::size_t count, Millis timeout) const;

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::vector<Received> mReceived;
};

// What became of one request.
struct TradeSendResult {
    std::shared_ptr<Vesk3Context> context;  // of the first event, null without one
    std::size_t workerEvents = 0;           // at the request's listener
    std::size_t guiEvents = 0;              // at the client's listener, after the GUI hand-off
    bool workerEventOffTestThread = false;
    bool guiEventOnTestThread = false;
};

// Timing for the transport tests: short, but long enough for a loaded sanitizer run.
Timing transportTiming();

class TradeExchangeHarness {
public:
    TradeExchangeHarness();   // router installed, GUI queue installed, transportTiming()
    ~TradeExchangeHarness();  // every exchange joined, clients shut down, router removed

    // A client whose account points at 127.0.0.1:port with the broker type and protocol,
    // made the trade login's client (trade user "8001", password "pw1").
    std::shared_ptr<Vesk3Client> makeClient(const std::string& type, const std::string& protocol, int port);
    // Sends the request and waits for its event, then for every exchange in flight to end,
    // so that a second event would have been counted.
    TradeSendResult send(const std::shared_ptr<Vesk3Client>& client, const std::shared_ptr<RequestTrade>& request,
                         Millis timeout = Millis(10000));
    // Every exchange in flight has ended and its thread is joined.
    static bool waitForExchangesToEnd(Millis timeout = Millis(10000));

    MainThreadQueue& gui() { return mGui; }

private:
    MainThreadQueue mGui;
    std::shared_ptr<EventRecorder> mGuiRecorder = std::make_shared<EventRecorder>();
    std::vector<std::shared_ptr<Vesk3Client>> mClients;
};

}  // namespace test
}  // namespace nuvela
