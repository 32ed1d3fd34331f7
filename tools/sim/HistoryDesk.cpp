/*
 * Turns a request frame into a query and answers it with one reply frame, replaying the product's
 * series as of a single market time. Both branches of answer() settle on a size and a range, then
 * hand reply() a reader of (offset, count), so a fault applies to days and bars alike. A day of
 * deals or minutes is built whole and then cut, while bars are built for just the items read.
 * Asking for deals can block while the market runs.
 */
#include "sim/HistoryDesk.h"

#include "platform/Log.h"
#include "sim/HistoryBuilder.h"
#include "sim/MarketClock.h"
#include "support/FrameReader.h"
#include "support/protocol/HistoryRange.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <algorithm>
#include <chrono>

namespace nuvela {

namespace {

constexpr int32_t kDeals = 0;
constexpr int32_t kMinutes = 1;
constexpr int32_t kLastBarKind = 4;
constexpr int32_t kRefused = 1;
// How far ahead in market time a growing day looks for the deals it waits for, and how long
// in real time it waits for the market to make them.
constexpr int64_t kGrowthLookAheadMs = 10 * 60'000;
constexpr std::chrono::milliseconds kGrowthWait{5000};

// An unknown kind gets an empty list of bars, so a refusal can be built for it too.
HistorySeries emptySeries(int32_t kind) {
    if (kind == kDeals) return std::vector<_tAcceptDailyHQ>();
    if (kind == kMinutes) return std::vector<_tAcceptMinHQ>();
    return std::vector<_tKLine>();
}

}  // namespace

// Each read takes the next field of the frame, so these lines must keep the request's field order.
// Nothing is checked here: answer() refuses an unknown product or kind.
HistoryDesk::Query HistoryDesk::parse(const InboundFrame& frame) {
    FrameReader reader(frame);
    Query query;
    query.codeIndex = static_cast<int32_t>(reader.readWord());
    query.kind = static_cast<int32_t>(reader.readByte());
    query.beginIndex = static_cast<int32_t>(reader.readDWord());
    query.endIndex = static_cast<int32_t>(reader.readDWord());
    query.date = reader.readDouble();
    return query;
}

Bytes HistoryDesk::answer(const Query& query) const { return answer(query, market_.publishedMs()); }

Bytes HistoryDesk::answer(const Query& query, int64_t nowMs) const {
    const ProductModel* model = market_.model(query.codeIndex);
    const auto refuse = [&] {
        return QuoteReplyFrames::historyReply(query.kind, kRefused, query.codeIndex, 0, emptySeries(query.kind));
    };
    if (!model || query.kind < 0 || query.kind > kLastBarKind) return refuse();
    const HistoryBuilder history(*model);

    if (query.kind == kDeals || query.kind == kMinutes) {
        int64_t day = history.runningTradingDay(nowMs);
        if (query.date > 0.0) {
            const int64_t askedMs = MarketClock::wireMsOfDateTimeDays(query.date);
            // A date ahead of the market falls back to the running day; an earlier one may still
            // be refused below.
            day = std::min(day, history.runningTradingDay(askedMs));
        }
        if (!history.servesDay(day, nowMs)) return refuse();
        const HistorySeries series = query.kind == kDeals ? HistorySeries(dealsAnswered(history, day, nowMs))
                                                          : HistorySeries(history.minutesOfDay(day, nowMs));
        const std::size_t size = QuoteReplyFrames::size(series);
        const HistoryRange range = HistoryRange::select(size, query.beginIndex, query.endIndex, habits_.counting);
        // A day asked under a test of the terminal's load (a growing day, a cut exchange): each answer is told.
        if (query.kind == kDeals && (habits_.dayGrowth > 0 || habits_.cutDealsRequest)) {
            nlog("nuvela-sim: day's deals of %d asked (%d, %d): %zu deals from item %zu, the day %zu deals", query.codeIndex,
                 query.beginIndex, query.endIndex, range.count, range.offset, size - 1);
        }
        return reply(query, range, size, [&series](std::size_t offset, std::size_t count) {
            return QuoteReplyFrames::slice(series, offset, count);
        });
    }
    const std::size_t size = history.barCount(query.kind, nowMs);
    const HistoryKeeping::Kept kept =
        habits_.keeping ? habits_.keeping->kept(query.kind, size) : HistoryKeeping::Kept{0, size};
    return reply(query, HistoryRange::select(kept.size, query.beginIndex, query.endIndex, habits_.counting), kept.size,
                 [&](std::size_t offset, std::size_t count) {
                     // The range counts from the oldest bar kept, so kept.first is added to get
                     // the builder's numbering: with kept.first 200, offset 5 reads bar 205.
                     return HistorySeries(history.bars(query.kind, nowMs, kept.first + offset, count));
                 });
}

std::vector<_tAcceptDailyHQ> HistoryDesk::dealsAnswered(const HistoryBuilder& history, int64_t day, int64_t nowMs) const {
    std::vector<_tAcceptDailyHQ> deals = history.dealsOfDay(day, nowMs);
    if (habits_.dayGrowth == 0) return deals;
    // The count includes the reference record at item 0. With 101 records and a growth of 5, grown
    // is 106 and ahead[105] is the last deal to wait for.
    const std::size_t grown = deals.size() + habits_.dayGrowth;
    std::vector<_tAcceptDailyHQ> ahead = history.dealsOfDay(day, nowMs + kGrowthLookAheadMs);
    if (ahead.size() < grown) return deals;
    // The market has made the deal once it shows the second after the deal's.
    if (!market_.waitForPublished((ahead[grown - 1].time + 1) * 1000, kGrowthWait))
        return history.dealsOfDay(day, std::max(nowMs, market_.publishedMs()));
    // The look-ahead may run past the deal waited for, so the surplus is cut.
    ahead.resize(grown);
    return ahead;
}

Bytes HistoryDesk::reply(const Query& query, const HistoryRange& range, std::size_t size,
                         const HistoryFaults::Reader& read) const {
    // A fault gets the reader itself and not a finished slice, but the reply still states the
    // range's own offset.
    const HistorySeries records =
        habits_.fault ? HistoryFaults::page(*habits_.fault, read, size, range, query.beginIndex)
                      : read(range.offset, range.count);
    return QuoteReplyFrames::historyReply(query.kind, 0, query.codeIndex, static_cast<int32_t>(range.offset), records);
}

}  // namespace nuvela
