/*
 * Holds the shown rows and one current quote per product, both reached through a key of product
 * type and code. setRows() must come first: placeholders are made from its rows, and quotes are
 * filed only for products it lists. applyPush() then changes single fields of quotes already held
 * and reports the rows concerned.
 */
#include "quotelist/PriceTableRecords.h"

#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TQuoteZipHQV3.h"

namespace nuvela {

uint64_t PriceTableRecords::keyOf(int32_t productType, int64_t codeIndex) {
    // Type 5 with code 7 gives 0x500000007. The casts to 32 bits keep a negative code from
    // spreading its sign into the type half. Only the low 32 bits of the code count.
    return (static_cast<uint64_t>(static_cast<uint32_t>(productType)) << 32) |
           static_cast<uint32_t>(codeIndex);
}

void PriceTableRecords::setRows(std::vector<ProductPtr> rows) {
    mRows = std::move(rows);
    // Quotes go even for products that are also in the new list. A record still held by a caller
    // stays alive but gets no further updates from here.
    mRecords.clear();
    mFirstRow.clear();
    mFirstRow.reserve(mRows.size());
    for (int row = 0; row < rowCount(); ++row) {
        const ProductPtr& product = mRows[static_cast<std::size_t>(row)];
        // try_emplace keeps the first row when a product is listed twice; recordAt() still finds
        // the shared record for both rows.
        if (product) mFirstRow.try_emplace(keyOf(product->productCodeType(), product->CodeIndex()), row);
    }
}

ProductPtr PriceTableRecords::productAt(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return mRows[static_cast<std::size_t>(row)];
}

int PriceTableRecords::rowOf(int32_t productType, int32_t codeIndex) const {
    const auto found = mFirstRow.find(keyOf(productType, codeIndex));
    return found == mFirstRow.end() ? -1 : found->second;
}

PriceTableRecords::RecordPtr PriceTableRecords::recordOf(int32_t productType, int32_t codeIndex) const {
    const auto found = mRecords.find(keyOf(productType, codeIndex));
    return found == mRecords.end() ? nullptr : found->second;
}

PriceTableRecords::RecordPtr PriceTableRecords::recordAt(int row) const {
    const ProductPtr product = productAt(row);
    if (!product) return nullptr;
    return recordOf(product->productCodeType(), static_cast<int32_t>(product->CodeIndex()));
}

void PriceTableRecords::addPlaceholders(int count) {
    // A count beyond the list is cut to it, and a row without a product uses up one of the count.
    for (int row = 0; row < count && row < rowCount(); ++row) {
        const ProductPtr& product = mRows[static_cast<std::size_t>(row)];
        if (!product) continue;
        _tCurrentHQ zero;
        zero.CodeIndex = product->CodeIndex();
        // A zero record lets a push land before the first whole quote has come. One already held
        // is left untouched.
        mRecords.try_emplace(keyOf(product->productCodeType(), product->CodeIndex()),
                             std::make_shared<TCurrentHQ>(zero));
    }
}

int PriceTableRecords::storeRecords(int32_t productType, const std::vector<TCurrentHQ>& quotes) {
    int stored = 0;
    for (const TCurrentHQ& quote : quotes) {
        const uint64_t key = keyOf(productType, quote._currentHQ().CodeIndex);
        if (!mFirstRow.contains(key)) continue;  // not shown now: an answer for an earlier list
        // Creates an empty slot for a product seen for the first time, which the else branch below
        // fills.
        RecordPtr& held = mRecords[key];
        // A record handed out (the selected product's quote) keeps following the updates.
        if (held)
            held->set_currentHQ(quote._currentHQ());
        else
            held = std::make_shared<TCurrentHQ>(quote);
        ++stored;
    }
    return stored;
}

std::vector<PriceTableRecords::Change> PriceTableRecords::applyPush(int32_t productType, const TQuoteZipHQV3& push) {
    std::vector<Change> changes;
    for (const TSingleHQV3& item : push._hqs()) {
        const auto found = mRecords.find(keyOf(productType, item._codeIndex()));
        // Without a record there is no quote whose field could be changed, so the item is dropped.
        if (found == mRecords.end()) continue;
        found->second->resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), push._hour(), push._minute(),
                                               push._second());
        const int row = rowOf(productType, item._codeIndex());
        // An item is reported once for each time it occurs, in push order;
        // PriceTableModel::applyPush() merges repeated cells.
        if (row >= 0) changes.push_back({row, item._hqType()});
    }
    return changes;
}

}  // namespace nuvela
