#pragma once
// A quote server that re-sends history records, for the tests and the simulator: what such
// a server makes of one page of a series. Each fault is made from the clean page; the
// answer's offset stays the one of the range served (a server that mixes records into a
// page does not say so).
//
//   late-deal        the day's newest deal sent again ahead of the page that starts the day
//   repeated-deals   ahead of a day-tick page its three newest records again, and inside it
//                    its third record twice
//   reference-third  the day's reference record (item 0) standing third in the page that
//                    starts the day, of deals or of minute records: moved there from the
//                    front of an answer from item 0, put there in a page from item 1
//   two-bars         a page of bars holding its middle bar twice: first in an earlier state
//                    (half its volume and turnover, its close at its open), then as it is
//   stray-bars       the page of the newest bars (a negative begin) carrying at its end up
//                    to 15 bars of an older range, from halfway back to the first bar
//   repeated-minutes every seventh record of a page of minute records sent twice in a row,
//                    from the first on (the day's reference record too)
//   overlapping-minutes
//                    a page of minute records followed by its first 14 records again (the
//                    reference record and the day's first minutes after its newest one)
//
// Each fault spoils only the records it names: those of deals leave pages of bars and
// minute records alone, and so on.
#include "support/protocol/HistoryRange.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace nuvela {

enum class HistoryFault {
    LateDeal,
    RepeatedDeals,
    ReferenceThird,
    TwoBars,
    StrayBars,
    RepeatedMinutes,
    OverlappingMinutes,
};
// The fault's name ("late-deal"), as a failing test reports its case.
std::ostream& operator<<(std::ostream& out, HistoryFault fault);

class HistoryFaults {
public:
    static const std::vector<HistoryFault>& dealFaults();
    static const std::vector<HistoryFault>& barFaults();
    static const std::vector<HistoryFault>& minuteFaults();
    // "late-deal", "repeated-deals", ... as listed above.
    static std::string_view name(HistoryFault fault);
    static std::optional<HistoryFault> named(std::string_view name);
    // "LateDeal", "RepeatedDeals", ...: the fault in a test's name.
    static std::string_view caseName(HistoryFault fault);

    // Reads `count` items of the served series from item `offset` (a server of a long
    // series reads only what it sends).
    using Reader = std::function<HistorySeries(std::size_t offset, std::size_t count)>;

    // The records the faulty server sends for `range` of a series of `size` items, asked
    // with `beginIndex`.
    static HistorySeries page(HistoryFault fault, const Reader& read, std::size_t size, const HistoryRange& range,
                              int32_t beginIndex);
    // The same from a series held whole.
    static HistorySeries page(HistoryFault fault, const HistorySeries& series, const HistoryRange& range,
                              int32_t beginIndex);
    // Typed forms for the tests: the day's deals and minute records (item 0 the reference
    // record), and bars.
    static std::vector<_tAcceptDailyHQ> deals(HistoryFault fault, const std::vector<_tAcceptDailyHQ>& day,
                                              const HistoryRange& range);
    static std::vector<_tAcceptMinHQ> minutes(HistoryFault fault, const std::vector<_tAcceptMinHQ>& day,
                                              const HistoryRange& range);
    static std::vector<_tKLine> bars(HistoryFault fault, const std::vector<_tKLine>& series, const HistoryRange& range,
                                     int32_t beginIndex);
};

}  // namespace nuvela
