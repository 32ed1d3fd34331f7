#pragma once
// Answers the history requests (opcode 110) of one quote server from its simulated
// market, replaying the asked series on demand at the market time the server shows.
// Items are numbered from 0, oldest first; begin..end is inclusive; 0 and 0 ask the whole
// series; a negative begin asks the newest `end` items (or end + 1 of them, counted as a
// server that reads the end inclusively counts them: HistoryRange); the answer's offset is
// the index of its first record. Kinds 0 and 1 take the trading day of the request's date
// (the running day for no date or a later one); kinds 2, 3 and 4 ignore the date.
// An unknown product, kind or day gets result code 1 and no records. With a fault, every
// answer is spoilt as a server that re-sends records spoils it (HistoryFaults). Keeping only
// the newest bars (HistoryKeeping), it serves those of a bar series, numbered from the
// oldest it keeps, so the items move as the market's bars open.
// With a day's growth, the answer to a request of the day's deals leaves once the product
// has dealt that many times more than its day held when the request came (the market's
// pushes of those deals go out meanwhile, as every deal's do) and holds exactly those
// more: a slow link to a busy market. A product that does not deal so often within a few
// seconds of real time (a market that stands still, a quiet product, a session's end) is
// answered as its day stands then.
#include "sim/SimMarket.h"
#include "support/InboundFrame.h"
#include "support/protocol/HistoryFaults.h"
#include "support/protocol/HistoryKeeping.h"
#include "support/protocol/HistoryRange.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class HistoryBuilder;

// The ways of another server the desk can take on: records re-sent, how the newest items a
// negative begin asks for are counted, how many bars of a series it keeps, and how the
// day's deals grow during a request.
struct HistoryHabits {
    std::optional<HistoryFault> fault;
    HistoryCounting counting = HistoryCounting::AsAsked;
    std::optional<HistoryKeeping> keeping;
    // The deals a product makes while a request of its day's deals is on its way (above).
    std::size_t dayGrowth = 0;
    // The request of the day's deals, counted from 1, whose exchange the quote server cuts a
    // few bytes into its answer (QuoteService); none: every exchange is whole.
    std::optional<std::size_t> cutDealsRequest;
};

class HistoryDesk {
public:
    struct Query {
        int32_t codeIndex = 0;
        int32_t kind = 0;
        int32_t beginIndex = 0;
        int32_t endIndex = 0;
        double date = 0.0;  // days since 1899-12-30 UTC; 0 for none
    };

    explicit HistoryDesk(const SimMarket& market, HistoryHabits habits = {}) : market_(market), habits_(habits) {}

    static Query parse(const InboundFrame& frame);
    // The whole reply frame to a request that came at the market's published time, or at
    // `nowMs`.
    Bytes answer(const Query& query) const;
    Bytes answer(const Query& query, int64_t nowMs) const;

private:
    Bytes reply(const Query& query, const HistoryRange& range, std::size_t size, const HistoryFaults::Reader& read) const;
    std::vector<_tAcceptDailyHQ> dealsAnswered(const HistoryBuilder& history, int64_t day, int64_t nowMs) const;

    const SimMarket& market_;
    HistoryHabits habits_;
};

}  // namespace nuvela
