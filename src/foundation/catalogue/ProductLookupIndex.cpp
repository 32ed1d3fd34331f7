#include "foundation/catalogue/ProductLookupIndex.h"

namespace nuvela {

void ProductLookupIndex::rebuild(const std::vector<MarketPtr>& markets) {
    std::size_t count = 0;
    for (const auto& market : markets) count += market->productCodeArray().size();
    any_.reserve(count);
    byGroup_.reserve(count);
    byType_.reserve(count);
    for (const auto& market : markets) {
        const bool stock = isStockMarket(market->MarketID());
        for (const auto& product : market->productCodeArray()) {
            const uint32_t codeIndex = product->CodeIndex();
            any_.addIfAbsent(codeIndex, product);
            byGroup_.addIfAbsent(groupKey(stock, codeIndex), product);
            byType_.addIfAbsent(typeKey(product->productCodeType(), codeIndex), product);
        }
    }
}

}  // namespace nuvela
