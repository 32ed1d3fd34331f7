#pragma once
// One quote server of the simulator (futures, or stocks) on a FakeQuoteServer: logons
// are accepted (FakeLogonDesk); snapshots, subscriptions, code tables, the clock and
// pushes are FakeQuoteMarket's, fed with the simulated quotes; history is answered by a
// HistoryDesk over the same market. step() moves the market and pushes what changed.
#include "sim/HistoryDesk.h"
#include "sim/SimCatalogue.h"
#include "sim/SimMarket.h"
#include "support/FakeQuoteServer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nuvela {

class FakeLogonDesk;
class FakeQuoteMarket;

class QuoteService {
public:
    // `history`: history answered as a server of those habits answers it.
    QuoteService(const std::vector<ProductDefinition>& products, const SeededHash& hash, int64_t startMs,
                 const std::vector<SimCatalogue::CodeTableFileData>& codeTables, HistoryHabits history = {});
    ~QuoteService();
    QuoteService(const QuoteService&) = delete;
    QuoteService& operator=(const QuoteService&) = delete;

    bool start();  // listens on a kernel-chosen port of 127.0.0.1
    // Ends the history answers that wait for the market, closes every connection and joins
    // the server's threads.
    void stop();
    int port() const { return server_.port(); }

    // Feed thread: moves the market to `nowMs`, stores the new quotes for snapshots and
    // pushes them to the connections that subscribed: field changes (111) of each deal
    // and of the step's end in time order, or whole quotes (101) for products whose new
    // trading day began.
    void step(int64_t nowMs);
    // Feed thread: the market clock (119) to every connection that subscribed.
    void pushClock();
    const SimMarket& market() const { return market_; }

private:
    FakeQuoteServer server_;  // first: outlives the handlers below
    SimMarket market_;
    HistoryDesk history_;
    std::optional<std::size_t> cutDealsRequest_;  // HistoryHabits
    std::atomic<std::size_t> dealsRequests_{0};   // requests of the day's deals so far
    std::unique_ptr<FakeQuoteMarket> protocol_;
    std::unique_ptr<FakeLogonDesk> logons_;
};

}  // namespace nuvela
