#include "foundation/catalogue/ProductLookupIndex.h"

namespace nuvela {

void ProductLookupIndex::rebuild(const std::vector<MarketPtr>& markets) {
    listed_.clear();
    for (const auto& market : markets) {
        listed_.insert(listed_.end(), market->productCodeArray().begin(), market->productCodeArray().end());
    }
    any_.reserve(listed_.size());
    byGroup_.reserve(listed_.size());
    byType_.reserve(listed_.size());
    uint32_t position = 0;
    for (const auto& market : markets) {
        const bool stock = isStockMarket(market->MarketID());
        for (const auto& product : market->productCodeArray()) {
            const uint32_t codeIndex = product->CodeIndex();
            any_.addIfAbsent(codeIndex, position);
            byGroup_.addIfAbsent(groupKey(stock, codeIndex), position);
            byType_.addIfAbsent(typeKey(product->productCodeType(), codeIndex), position);
            ++position;
        }
    }
}

}  // namespace nuvela
