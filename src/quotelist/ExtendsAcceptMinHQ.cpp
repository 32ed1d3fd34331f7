/*
 * Turns a minute record into the cells of the minute table, choosing field and formatter by the
 * column's string id. Ids and titles are matched by position, so their order must change together.
 * The ids start at "0" and share none with the tick columns.
 */
#include "quotelist/ExtendsAcceptMinHQ.h"

#include "platform/StringsTable.h"

namespace nuvela {

namespace {

const char* const kMinuteTitleKeys[] = {"time", "acceptPrice", "idBuyPrice1", "idSellPrice1", "acceptVol", "idHoldVol", "avPrice"};

}  // namespace

const std::vector<std::string>& ExtendsAcceptMinHQ::getACMHeaderIdentifier() {
    static const std::vector<std::string> ids{"0", "1", "2", "3", "4", "5", "6"};
    return ids;
}

std::vector<std::string> ExtendsAcceptMinHQ::getACMHeaderTitle() {
    std::vector<std::string> titles;
    for (const char* key : kMinuteTitleKeys) titles.push_back(StringsTable::localized(key, ""));
    return titles;
}

TableCellModel ExtendsAcceptMinHQ::getACMModelWithIdentifier(const _tAcceptMinHQ& record, std::string_view identifier,
                                                            const HistoryCellContext& context) {
    if (identifier == "0") return HistoryCell::time(record.time, HistoryCell::kSecondsPattern, context);
    // The plain variant leaves out the colouring against the reference price that the other price
    // columns have.
    if (identifier == "1") return HistoryCell::plainPrice(record.newPrice, context);
    if (identifier == "2") return HistoryCell::price(getBuyPrice(record), context);
    if (identifier == "3") return HistoryCell::price(getSellPrice(record), context);
    if (identifier == "4") return HistoryCell::volume(record.acceptVol);
    if (identifier == "5") return HistoryCell::volume(record.holdVol);
    // The average is stored as a signed offset from the price: 10050 with an avPriceDif of -20
    // shows 10030.
    if (identifier == "6") return HistoryCell::price(getAvPrice(record), context);
    return HistoryCell::unknown();
}

}  // namespace nuvela
