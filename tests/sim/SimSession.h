#pragma once
// A trader's session against a running simulator, made of the client's own login code:
// the futures client logs in through the boot server (boot-mode quote logon, which takes
// the server the boot list names), the stock client logs on directly to the stock port,
// and both are handed to a connection front (NetClient) that delivers their events to the
// page on screen on the GUI thread (a queue the test thread drains).
#include "EventWaiter.h"
#include "QuoteWatch.h"
#include "platform/MainThread.h"
#include "quote/Vesk3Client.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/session/NetClient.h"
#include "sim/SimPorts.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nuvela::simtest {

class SimSession {
public:
    explicit SimSession(const SimPorts& ports);
    ~SimSession();  // ends both clients and the front
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Both logons; false, with the failing step, when one fails.
    bool logIn(std::string& error);
    // Snapshot (123) and subscription (209) of these products through the front, as the
    // price table sends them; the page watches them.
    void subscribe(int32_t productType, const std::vector<int32_t>& codes);
    // A history request on the client of the type, waited for; none on timeout.
    std::shared_ptr<TQuoteHisV3> history(int32_t productType, int32_t codeIndex, int32_t kind, int32_t begin,
                                         int32_t end, std::optional<TDateTime> date = std::nullopt);
    // Runs GUI-thread work until the predicate holds or the time is up.
    bool runUntil(const std::function<bool()>& predicate, Millis timeout);

    QuoteWatch& page() { return page_; }
    std::shared_ptr<Vesk3Client> client(int32_t productType) const;

private:
    SimPorts ports_;
    MainThreadQueue gui_;
    std::shared_ptr<NetClient> front_;
    QuoteWatch page_;
    std::shared_ptr<Vesk3Client> futures_;
    std::shared_ptr<Vesk3Client> stock_;
};

}  // namespace nuvela::simtest
