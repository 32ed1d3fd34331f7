#pragma once
// The rows of the price table and the current quotes held for them. A quote is keyed by
// (product type, code index): futures and stocks number their products independently, so
// the same code index may name one product of each kind, and a quote is filed under the
// type of the client that delivered it. Quotes are kept only for products among the rows;
// a new row list drops them all.
//
// Plain data, no toolkit: the page uses it on the GUI thread only.
#include "foundation/catalogue/ProductCodeV3.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace nuvela {

class TCurrentHQ;
class TQuoteZipHQV3;

class PriceTableRecords {
public:
    using RecordPtr = std::shared_ptr<TCurrentHQ>;

    // One pushed field that changed a quote of a product among the rows.
    struct Change {
        int row = 0;
        int32_t hqType = 0;
        bool operator==(const Change&) const = default;
    };

    // Replaces the rows and drops every quote.
    void setRows(std::vector<ProductPtr> rows);
    const std::vector<ProductPtr>& rows() const { return mRows; }
    int rowCount() const { return static_cast<int>(mRows.size()); }
    ProductPtr productAt(int row) const;
    // The first row that shows the product of that type and code index; -1 when none does.
    int rowOf(int32_t productType, int32_t codeIndex) const;

    RecordPtr recordOf(int32_t productType, int32_t codeIndex) const;
    RecordPtr recordAt(int row) const;  // the quote of the row's product, if any
    std::size_t recordCount() const { return mRecords.size(); }

    // Zero quotes that carry only the code index, for the first `count` rows, so that
    // pushes reach them before their snapshot arrives.
    void addPlaceholders(int count);
    // Files the delivered quotes of products among the rows (replacing what was held) and
    // ignores the others; returns how many were filed.
    int storeRecords(int32_t productType, const std::vector<TCurrentHQ>& quotes);
    // Applies each change to the quote it names; changes of products without a quote are
    // ignored. Returns the changes of products among the rows, in push order.
    std::vector<Change> applyPush(int32_t productType, const TQuoteZipHQV3& push);

private:
    static uint64_t keyOf(int32_t productType, int64_t codeIndex);

    std::vector<ProductPtr> mRows;
    std::unordered_map<uint64_t, int> mFirstRow;
    std::unordered_map<uint64_t, RecordPtr> mRecords;
};

}  // namespace nuvela
