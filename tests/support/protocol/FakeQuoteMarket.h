#pragma once
// The quote protocol on a FakeQuoteServer: installs handlers that answer snapshots (123)
// from a per-code quote store, keep each connection's subscriptions (209), answer code
// tables (107), history by kind and range (110, on any connection, no logon needed), the
// clock (120), the user check (205) and the news list (147); and pushes field changes
// (111) and whole quotes (101) to the connections that subscribed, on command or from a
// generator at a set rate, and the server clock (119). A connection's subscriptions end
// with the connection.
//
// The handlers share the market's state, so they stay safe while the server still runs
// after the market is gone; the destructor removes them and joins the generator.
//
//   FakeQuoteServer server;  server.start();
//   FakeQuoteMarket market(server);
//   market.setQuote(quote);
//   market.pushChanges(9, 30, 0, {TSingleHQV3(5, QuoteFieldId::kLast, 12345)});
#include "platform/Timing.h"
#include "support/FakeQuoteServer.h"
#include "support/protocol/HistoryFaults.h"
#include "support/protocol/HistoryKeeping.h"
#include "support/protocol/HistoryRange.h"
#include "support/protocol/PeriodicTask.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace nuvela {

class FakeQuoteMarket {
public:
    static constexpr uint16_t kOpcodes[] = {123, 209, 107, 110, 120, 205, 147};

    explicit FakeQuoteMarket(FakeQuoteServer& server);
    ~FakeQuoteMarket();
    FakeQuoteMarket(const FakeQuoteMarket&) = delete;
    FakeQuoteMarket& operator=(const FakeQuoteMarket&) = delete;

    // ---- quotes and subscriptions -------------------------------------------------
    void setQuote(const _tCurrentHQ& quote);  // stored under its CodeIndex
    std::optional<_tCurrentHQ> quote(int32_t codeIndex) const;
    std::set<int32_t> subscriptions(int connectionId) const;
    // Waits until some connection has subscribed every one of the codes.
    bool waitForSubscriptions(const std::set<int32_t>& codes, Millis timeout = Millis(5000)) const;

    // ---- pushes ---------------------------------------------------------------------
    // Applies the changes to the store, then sends each subscribed connection one 111
    // frame with the changes of its codes. Returns the number of frames sent.
    int pushChanges(int hour, int minute, int second, const std::vector<TSingleHQV3>& changes);
    // Sends each subscribed connection one 101 frame with the stored quotes of its codes.
    int pushQuotes(const std::vector<int32_t>& codes);
    // Every interval: moves the last price, volume and turnover of every subscribed code
    // and pushes the changes as above.
    void startGenerator(Millis interval);
    void stopGenerator();
    std::size_t generatedPushes() const;
    // Sends the clock as a 119 push to every open connection; returns how many took it.
    int pushServerClock();

    // ---- timing --------------------------------------------------------------------
    // While held, the answers of an opcode (a snapshot, 123, or history, 110) are made as
    // their requests arrive, from the state of that moment, but sent only when released:
    // a test can push while an answer is on its way.
    void holdAnswers(uint16_t opcode);
    // Sends the answers held for the opcode, in arrival order, and stops holding it.
    void releaseAnswers(uint16_t opcode);
    std::size_t heldAnswers(uint16_t opcode) const;
    // A slow link to a busy market: during the round trip of every request of a product's
    // day's deals (history kind 0), the product deals `deals` times before the answer is made,
    // so that each answer holds that many deals more than the last. Each deal continues the
    // series set (a second after its newest record, a few lots more, its price a tick or two
    // away, its open interest moved) and is pushed at once, as the change of volume, last
    // price and open interest it made, to the connections that subscribed the product. 0
    // (the default): the day stands still while it is asked.
    void setDayGrowth(std::size_t deals);
    // A series as it stands now (grown, if it grows); none when none was set.
    std::optional<HistorySeries> history(int32_t codeIndex, int32_t kind) const;

    // ---- answers --------------------------------------------------------------------
    void setCodeTable(CodeTableAnswer answer);  // answers 107 for answer.fileName
    void setHistory(int32_t codeIndex, int32_t kind, HistorySeries series);
    // History answers as a server that re-sends records gives them (HistoryFaults); none:
    // as the series holds them.
    void setHistoryFault(std::optional<HistoryFault> fault);
    // How many newest items a negative begin gives (HistoryRange); as asked unless set.
    void setHistoryCounting(HistoryCounting counting);
    // A server that keeps only the newest bars of a series, whose bars open as it answers
    // (HistoryKeeping); none: every bar set, open. Counts the answers afresh.
    void setHistoryKeeping(std::optional<HistoryKeeping> keeping);
    void setClock(double days);                 // days since 1899-12-30 00:00 UTC
    void setCheckUser(int32_t token, int32_t resCode);
    void setNews(std::vector<TServersideNews> news);

    struct State;

private:
    FakeQuoteServer& server_;
    std::shared_ptr<State> state_;
    int endHandler_ = 0;
    PeriodicTask generator_;
};

}  // namespace nuvela
