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
#include "sim/SimMarket.h"
#include "support/InboundFrame.h"
#include "support/protocol/HistoryFaults.h"
#include "support/protocol/HistoryKeeping.h"
#include "support/protocol/HistoryRange.h"

#include <cstdint>
#include <optional>

namespace nuvela {

// The ways of another server the desk can take on: records re-sent, how the newest items a
// negative begin asks for are counted, and how many bars of a series it keeps.
struct HistoryHabits {
    std::optional<HistoryFault> fault;
    HistoryCounting counting = HistoryCounting::AsAsked;
    std::optional<HistoryKeeping> keeping;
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
    // The whole reply frame, at the market's published time.
    Bytes answer(const Query& query) const;
    Bytes answer(const Query& query, int64_t nowMs) const;

private:
    Bytes reply(const Query& query, const HistoryRange& range, std::size_t size, const HistoryFaults::Reader& read) const;

    const SimMarket& market_;
    HistoryHabits habits_;
};

}  // namespace nuvela
