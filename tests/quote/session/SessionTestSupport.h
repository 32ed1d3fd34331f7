#pragma once
// Shared pieces of the session tests: a listener that records what reached a client (and
// whether it was the client's master at that moment), and a fixture with scaled-down
// timing, a pinned date and MAC digest, a fake boot server, and a fake futures and a fake
// stock quote server, each with its logon desk and its market handlers.
#include "platform/Timing.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3EventListener.h"
#include "support/FakeQuoteServer.h"
#include "support/ReservedPort.h"
#include "support/boot/FakeBootServer.h"
#include "support/boot/FakeLogonDesk.h"
#include "support/protocol/FakeQuoteMarket.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nuvela::sessiontest {

using namespace std::chrono_literals;

inline constexpr const char* kUser = "trader01";
inline constexpr const char* kPassword = "pa55-W0rd";
inline constexpr const char* kCompany = "NV";
inline constexpr int32_t kToday = 20261206;  // its low 16 bits are 0x2956
inline constexpr const char* kMacDigest = "0123456789ABCDEF0123456789ABCDEF";
inline constexpr const char* kRegCode = "REG-A1";

// Short enough that the deadline cases end quickly, long enough for a loaded CI machine.
// The liveness bound is kept far away except where a test tightens it.
Timing sessionTiming();

// The class of a request, as the tests name it.
std::string kindOf(const Vesk3Request* request);

// Records every event that reaches it, in arrival order, on whatever thread.
class RecordingListener : public Vesk3EventListener {
public:
    struct Entry {
        std::string kind;  // "boot", "quote-logon", "stock-logon", "code-table", "sync", ...
        int32_t code = 0;
        bool master = false;  // the event's context was its client's master when it arrived
        std::shared_ptr<Vesk3Event> event;
    };

    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    std::vector<Entry> entries() const;
    std::vector<std::string> kinds() const;
    // Waits until an entry of this kind has arrived `count` times; the last of them.
    std::optional<Entry> waitFor(const std::string& kind, std::size_t count = 1, Millis timeout = 10s) const;

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::vector<Entry> mEntries;
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A configuration that lists an unusable server, then the futures fake (chosen), then
    // another usable one that must never be tried; the account ends today (still valid).
    std::string goodConfig() const;
    void answerBootWith(const std::string& config);

    // A client with the boot server as its account's host (futures) or the stock fake.
    std::shared_ptr<Vesk3Client> quoteClient(std::shared_ptr<Vesk3EventListener> listener);
    std::shared_ptr<Vesk3Client> stockClient(std::shared_ptr<Vesk3EventListener> listener);
    // Sends a boot-mode quote logon and waits for its own (outer) event; its error code.
    int32_t bootLogOn(const std::shared_ptr<Vesk3Client>& client, RecordingListener& listener);
    // Sends a direct stock logon and waits for its event; its error code.
    int32_t stockLogOn(const std::shared_ptr<Vesk3Client>& client, RecordingListener& listener);

    // Connection ids of the quote fakes on which a logon arrived.
    static int lastLogonConnection(const FakeLogonDesk& desk);

    FakeBootServer boot;
    // A test may stop the futures server and start it again: its port stays its own meanwhile.
    test::ReservedPort futuresPort = test::ReservedPort::take();
    FakeQuoteServer futures;
    FakeQuoteServer stock;
    std::unique_ptr<FakeLogonDesk> futuresDesk;
    std::unique_ptr<FakeLogonDesk> stockDesk;
    std::unique_ptr<FakeQuoteMarket> futuresMarket;
    std::unique_ptr<FakeQuoteMarket> stockMarket;
    std::vector<std::shared_ptr<Vesk3Client>> clients;  // shut down in TearDown
};

}  // namespace nuvela::sessiontest
