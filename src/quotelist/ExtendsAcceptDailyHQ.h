#pragma once
// What the data-detail table needs to show a tick (a deal of the day): its column ids and
// titles, the bid and ask prices the record carries as differences, and one cell model
// per column. Deal, bid and ask prices follow the reference.
#include "quote/messages/TAcceptDailyHQ.h"
#include "quotelist/HistoryCell.h"

#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

class ExtendsAcceptDailyHQ {
public:
    // "20" to "26": time, price, bid, bid volume, ask, ask volume, volume.
    static const std::vector<std::string>& getACCHeaderIdentifier();
    static std::vector<std::string> getACCHeaderTitle();

    static int64_t getBuyPrice(const _tAcceptDailyHQ& record) { return record.newPrice - record.buyPriceDif; }
    static int64_t getSellPrice(const _tAcceptDailyHQ& record) { return record.newPrice + record.sellPriceDif; }
    static uint32_t priceColor(int64_t price, const HistoryCellContext& context) {
        return HistoryCell::priceColor(price, context.referencePrice);
    }

    static TableCellModel getACCModelWithIdentifier(const _tAcceptDailyHQ& record, std::string_view identifier,
                                                    const HistoryCellContext& context);
};

}  // namespace nuvela
