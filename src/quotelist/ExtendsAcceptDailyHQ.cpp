/*
 * Turns a deal record into the cells of the tick table. A column is known by its string id, and
 * the same id picks the field and its formatter. Ids and titles are separate lists matched by
 * position, so a column added or moved must change in both, and a new id also needs its branch in
 * the cell lookup.
 */
#include "quotelist/ExtendsAcceptDailyHQ.h"

#include "platform/StringsTable.h"

namespace nuvela {

namespace {

const char* const kDealTitleKeys[] = {"time", "acceptPrice", "idBuyPrice1", "idBuyVol1", "idSellPrice1", "idSellVol1", "acceptVol"};

}  // namespace

const std::vector<std::string>& ExtendsAcceptDailyHQ::getACCHeaderIdentifier() {
    static const std::vector<std::string> ids{"20", "21", "22", "23", "24", "25", "26"};
    return ids;
}

std::vector<std::string> ExtendsAcceptDailyHQ::getACCHeaderTitle() {
    std::vector<std::string> titles;
    for (const char* key : kDealTitleKeys) titles.push_back(StringsTable::localized(key, ""));
    return titles;
}

TableCellModel ExtendsAcceptDailyHQ::getACCModelWithIdentifier(const _tAcceptDailyHQ& record,
                                                              std::string_view identifier,
                                                              const HistoryCellContext& context) {
    if (identifier == "20") return HistoryCell::time(record.time, HistoryCell::kSecondsPattern, context);
    if (identifier == "21") return HistoryCell::price(record.newPrice, context);
    // The bid is rebuilt from its difference: a deal at 10050 with a buyPriceDif of 50 shows
    // 10000.
    if (identifier == "22") return HistoryCell::price(getBuyPrice(record), context);
    if (identifier == "23") return HistoryCell::volume(record.buyVol);
    if (identifier == "24") return HistoryCell::price(getSellPrice(record), context);
    if (identifier == "25") return HistoryCell::volume(record.sellVol);
    if (identifier == "26") return HistoryCell::volume(record.acceptVol);
    // An id outside "20" to "26" gets a placeholder cell, so a mismatch shows in the list.
    return HistoryCell::unknown();
}

}  // namespace nuvela
