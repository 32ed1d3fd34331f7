#pragma once
// What the data-detail table needs to show a K-line bar (column ids and titles, one cell
// model per column), and the composition of bars of a longer period from a series of base
// bars (one-minute, five-minute or daily), the only place in the quote list where bars
// are composed.
//
// Composition is the program's one bar composer (charts/record/BarComposer.h): runs of
// neighbouring bars in the same bucket of the wire clock merge into one bar, the members'
// mean as its average price. The table shows a composed bar at the time of its last
// member. The input is never changed.
#include "quote/messages/TKLine.h"
#include "quotelist/HistoryCell.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

// The target periods of ExtendsKLine::composeKLine.
enum KLineComposeType : int32_t {
    kComposeNone = -1,
    kCompose3Minutes = 1,    // from one-minute bars
    kCompose10Minutes = 2,   // the rest up to 180 minutes from five-minute bars
    kCompose15Minutes = 3,
    kCompose30Minutes = 4,
    kCompose60Minutes = 5,
    kCompose120Minutes = 6,
    kCompose180Minutes = 7,
    kComposeWeek = 8,        // week, month and year from daily bars
    kComposeMonth = 9,
    kComposeYear = 10,
};

class ExtendsKLine {
public:
    // "40" to "47": time, open, high, low, close, volume, open interest, turnover.
    static const std::vector<std::string>& getKLineHeaderIdentifier();
    static std::vector<std::string> getKLineHeaderTitle();

    static uint32_t priceColor(int64_t price, const HistoryCellContext& context) {
        return HistoryCell::priceColor(price, context.referencePrice);
    }
    static TableCellModel getKLineModelWithIdentifier(const _tKLine& bar, std::string_view identifier,
                                                      const HistoryCellContext& context);

    // The bucket length in seconds of types 1 to 8; 0 for the calendar types and others.
    static int64_t bucketSeconds(int32_t toType);
    // The bars of `dataSource` (oldest first) composed to `toType`. A type outside 1 to 10,
    // and an empty input, give the input as it is. `baseHisKind` (the history kind of the
    // base bars) does not change the result.
    static std::vector<TKLine> composeKLine(int32_t baseHisKind, int32_t toType, const std::vector<TKLine>& dataSource);
};

}  // namespace nuvela
