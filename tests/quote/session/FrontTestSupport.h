#pragma once
// The connection front under test: a GUI thread stand-in (the test thread drains it), a
// view manager stand-in whose shown page records what it gets, a connection-state log,
// and logged-on futures and stock clients handed to the front.
#include "SessionTestSupport.h"

#include "platform/MainThread.h"
#include "quote/session/ConnectionState.h"
#include "quote/session/NetClient.h"
#include "quote/session/ViewDispatchTarget.h"

#include <thread>

namespace nuvela::sessiontest {

// A page: records each event on the thread it arrives on, with how deep inside another
// delivery it was (1 when alone).
class RecordingPage : public Vesk3EventListener {
public:
    struct Seen {
        std::string kind;
        const Vesk3Client* client = nullptr;
        std::thread::id thread;
        int depth = 0;
        int second = -1;  // the time of day of a push
        std::vector<int32_t> codes;  // the codes of a push
    };

    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    const std::vector<Seen>& seen() const { return mSeen; }
    std::vector<Seen> seen(const std::string& kind, const Vesk3Client* client = nullptr) const;

private:
    std::vector<Seen> mSeen;
    int mDepth = 0;
};

// The view manager's stand-in: shows one page or none, and notes where it was asked.
class FakeViewManager : public ViewDispatchTarget {
public:
    Vesk3EventListener* currentViewListener() override {
        askedOn.push_back(std::this_thread::get_id());
        return shown;
    }
    void quoteConnectionRestored(int32_t productType) override { restored.push_back(productType); }
    Vesk3EventListener* shown = nullptr;
    std::vector<std::thread::id> askedOn;
    std::vector<int32_t> restored;  // the product types whose connection came back, in order
};

class StateLog : public ConnectionStateListener {
public:
    void onConnectionState(const ConnectionStateEvent& event) override { events.push_back(event); }
    bool has(ConnectionRole role, ConnectionState state) const;
    std::vector<ConnectionStateEvent> events;
};

class FrontTest : public SessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs the client on, hands it to the front, which becomes its listener, and waits
    // until its long connection sends keep-alives. Null when any of that failed.
    std::shared_ptr<Vesk3Client> frontFutures();
    std::shared_ptr<Vesk3Client> frontStock();
    // A keep-alive arrived on the connection: its long connection runs.
    static bool keepsAlive(const FakeQuoteServer& server, int connectionId);
    // Runs GUI-thread tasks as they come until the predicate holds.
    bool runUntil(const std::function<bool()>& predicate, Millis timeout = 10s);

    MainThreadQueue gui;
    std::shared_ptr<NetClient> front;
    FakeViewManager views;
    RecordingPage page;
    StateLog states;
};

}  // namespace nuvela::sessiontest
