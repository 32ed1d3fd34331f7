#include "sim/HistoryDesk.h"

#include "sim/HistoryBuilder.h"
#include "sim/MarketClock.h"
#include "support/FrameReader.h"
#include "support/protocol/HistoryRange.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <algorithm>

namespace nuvela {

namespace {

constexpr int32_t kDeals = 0;
constexpr int32_t kMinutes = 1;
constexpr int32_t kLastBarKind = 4;
constexpr int32_t kRefused = 1;

HistorySeries emptySeries(int32_t kind) {
    if (kind == kDeals) return std::vector<_tAcceptDailyHQ>();
    if (kind == kMinutes) return std::vector<_tAcceptMinHQ>();
    return std::vector<_tKLine>();
}

}  // namespace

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
            day = std::min(day, history.runningTradingDay(askedMs));
        }
        if (!history.servesDay(day, nowMs)) return refuse();
        const HistorySeries series = query.kind == kDeals ? HistorySeries(history.dealsOfDay(day, nowMs))
                                                          : HistorySeries(history.minutesOfDay(day, nowMs));
        const std::size_t size = QuoteReplyFrames::size(series);
        return reply(query, HistoryRange::select(size, query.beginIndex, query.endIndex, habits_.counting), size,
                     [&series](std::size_t offset, std::size_t count) {
                         return QuoteReplyFrames::slice(series, offset, count);
                     });
    }
    const std::size_t size = history.barCount(query.kind, nowMs);
    const HistoryKeeping::Kept kept =
        habits_.keeping ? habits_.keeping->kept(query.kind, size) : HistoryKeeping::Kept{0, size};
    return reply(query, HistoryRange::select(kept.size, query.beginIndex, query.endIndex, habits_.counting), kept.size,
                 [&](std::size_t offset, std::size_t count) {
                     return HistorySeries(history.bars(query.kind, nowMs, kept.first + offset, count));
                 });
}

Bytes HistoryDesk::reply(const Query& query, const HistoryRange& range, std::size_t size,
                         const HistoryFaults::Reader& read) const {
    const HistorySeries records =
        habits_.fault ? HistoryFaults::page(*habits_.fault, read, size, range, query.beginIndex)
                      : read(range.offset, range.count);
    return QuoteReplyFrames::historyReply(query.kind, 0, query.codeIndex, static_cast<int32_t>(range.offset), records);
}

}  // namespace nuvela
