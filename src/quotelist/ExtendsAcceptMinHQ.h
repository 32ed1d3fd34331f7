#pragma once
// What the data-detail table needs to show a minute record: its column ids and titles,
// the bid, ask and average prices the record carries as differences, and one cell model
// per column. The price column stays yellow; bid, ask and average follow the reference.
#include "quote/messages/TAcceptMinHQ.h"
#include "quotelist/HistoryCell.h"

#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

class ExtendsAcceptMinHQ {
public:
    // "0" to "6": time, price, bid, ask, volume, open interest, average.
    static const std::vector<std::string>& getACMHeaderIdentifier();
    // The strings-table titles of those columns, in the same order.
    static std::vector<std::string> getACMHeaderTitle();

    static int64_t getBuyPrice(const _tAcceptMinHQ& record) { return record.newPrice - record.buyPriceDif; }
    static int64_t getSellPrice(const _tAcceptMinHQ& record) { return record.newPrice + record.sellPriceDif; }
    static int64_t getAvPrice(const _tAcceptMinHQ& record) { return record.newPrice + record.avPriceDif; }
    static uint32_t priceColor(int64_t price, const HistoryCellContext& context) {
        return HistoryCell::priceColor(price, context.referencePrice);
    }

    // The cell of one column; a column id it does not know gives yellow "---".
    static TableCellModel getACMModelWithIdentifier(const _tAcceptMinHQ& record, std::string_view identifier,
                                                    const HistoryCellContext& context);
};

}  // namespace nuvela
