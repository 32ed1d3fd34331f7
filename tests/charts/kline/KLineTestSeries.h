#pragma once
// Bar series and history answers for the K-line tests, with wire-clock times.
#include "charts/kline/KLineData.h"
#include "marketday/WireClock.h"
#include "quote/Vesk3Context.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "support/protocol/HistoryRange.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace nuvela::kline_test {

// The products and periods the K-line tests ask for.
constexpr int32_t kCopper = 7;
constexpr int32_t kZinc = 9;
constexpr KLinePeriod kOneMinute{2, 1, 11};
constexpr KLinePeriod kFifteenMinutes{3, 3, 16};

inline int64_t wire(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0) {
    return WireClock::startOfDay(WireClock::dayOfDate(year, month, day)) + hour * 3600 + minute * 60 + second;
}

// `count` bars `step` seconds apart from `first`; bar i has close 10000 + i and volume i + 1,
// so every bar of a series can be told apart.
inline std::vector<_tKLine> series(std::size_t count, int64_t first, int64_t step) {
    std::vector<_tKLine> bars;
    bars.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto n = static_cast<int64_t>(i);
        bars.push_back(_tKLine{first + n * step, 10000 + n, 10010 + n, 9990 + n, 10000 + n, 500 + n, n + 1,
                               (n + 1) * 100, 10000 + n, 0});
    }
    return bars;
}

// Fills the request with the answer a server gives from this series (or an explicit one).
inline void answerWith(TQuoteHisV3& request, int32_t kind, int32_t codeIndex, int32_t offset,
                       const std::vector<_tKLine>& bars) {
    auto context = std::make_shared<Vesk3Context>();
    context->set_reader(std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData(
        QuoteReplyFrames::historyReply(kind, 0, codeIndex, offset, HistorySeries(bars)))));
    request.receiveContext(context);
}

inline void answerFrom(TQuoteHisV3& request, const std::vector<_tKLine>& all) {
    const HistoryRange range = HistoryRange::select(all.size(), request._beginIndex(), request._endIndex());
    const std::vector<_tKLine> page(all.begin() + static_cast<std::ptrdiff_t>(range.offset),
                                    all.begin() + static_cast<std::ptrdiff_t>(range.offset + range.count));
    answerWith(request, request._hisKind(), request._codeIndex(), static_cast<int32_t>(range.offset), page);
}

}  // namespace nuvela::kline_test
