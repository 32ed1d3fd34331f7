#pragma once
// The code-index lookups of the catalogue, answered from hash indexes built from the
// assembled market lists: each gives the first product, markets in catalogue order and
// products in list order, whose code index matches. Products of no market are not found.
#include "foundation/catalogue/CodeIndexTable.h"
#include "foundation/catalogue/MarketV3.h"

#include <cstdint>
#include <vector>

namespace nuvela {

class ProductLookupIndex {
public:
    // The markets whose MarketID is 5 or 6 (Shanghai and Shenzhen) list stocks.
    static bool isStockMarket(int32_t marketID) { return marketID == 5 || marketID == 6; }

    void rebuild(const std::vector<MarketPtr>& markets);

    ProductPtr anyMarket(uint32_t codeIndex) const { return at(any_.find(codeIndex)); }
    ProductPtr futuresMarkets(uint32_t codeIndex) const { return at(byGroup_.find(groupKey(false, codeIndex))); }
    ProductPtr stockMarkets(uint32_t codeIndex) const { return at(byGroup_.find(groupKey(true, codeIndex))); }
    // By the product's own type (ProductCodeV3::kFutures or kStocks) and code index.
    ProductPtr ofType(int32_t productCodeType, uint32_t codeIndex) const {
        return at(byType_.find(typeKey(productCodeType, codeIndex)));
    }

private:
    static uint64_t groupKey(bool stock, uint32_t codeIndex) { return (uint64_t{stock} << 32) | codeIndex; }
    static uint64_t typeKey(int32_t type, uint32_t codeIndex) {
        return (uint64_t{static_cast<uint32_t>(type)} << 32) | codeIndex;
    }
    ProductPtr at(uint32_t position) const { return position == CodeIndexTable::kNone ? nullptr : listed_[position]; }

    std::vector<ProductPtr> listed_;  // every listed product, markets in order
    CodeIndexTable any_;
    CodeIndexTable byGroup_;
    CodeIndexTable byType_;
};

}  // namespace nuvela
