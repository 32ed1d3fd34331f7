/*
 * Links the markets and the flat product list in passes that build on one another: old lists are
 * cleared, products go into their markets, then they get positions and trade times, and finally
 * the sub-markets are filled from the market lists. Lookup tables by id replace nested searches.
 * The product objects are shared between the lists, not copied, so an index set through one list
 * shows in the others.
 */
#include "foundation/catalogue/CodeTableAssembler.h"

#include <unordered_map>

namespace nuvela {

void CodeTableAssembler::assemble(const std::vector<MarketPtr>& markets, const std::vector<ProductPtr>& products) {
    for (const auto& market : markets) {
        // The later passes only append, so without this a second run would list the products
        // twice.
        market->productCodeArray().clear();
        for (const auto& subMarket : market->subMarketArray()) subMarket->array().clear();
    }
    for (const auto& product : products) product->setMarketIndexInArray(ProductCodeV3::kNoMarket);
    listProducts(markets, products);
    for (std::size_t i = 0; i < markets.size(); ++i) bindTradeTimes(*markets[i], static_cast<int32_t>(i));
    for (std::size_t i = 0; i < markets.size(); ++i) listSubMarkets(*markets[i], static_cast<int32_t>(i));
}

void CodeTableAssembler::listProducts(const std::vector<MarketPtr>& markets, const std::vector<ProductPtr>& products) {
    // One pass over the products; markets that share an id each list the product.
    std::unordered_map<uint32_t, std::vector<MarketV3*>> marketsById;
    for (const auto& market : markets) {
        marketsById[static_cast<uint32_t>(market->MarketID())].push_back(market.get());
    }
    // These point into the values of marketsById, which must keep its entries until the last loop
    // ends. The first pass over the products also counts them, so that each list is reserved at
    // its final size before it is filled.
    std::vector<std::vector<MarketV3*>*> marketsOfProduct(products.size(), nullptr);
    std::unordered_map<MarketV3*, std::size_t> counts;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const auto it = marketsById.find(products[i]->Market());
        if (it == marketsById.end()) continue;
        marketsOfProduct[i] = &it->second;
        for (MarketV3* market : it->second) ++counts[market];
    }
    for (const auto& [market, count] : counts) market->productCodeArray().reserve(count);
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (marketsOfProduct[i] == nullptr) continue;
        for (MarketV3* market : *marketsOfProduct[i]) market->productCodeArray().push_back(products[i]);
    }
}

void CodeTableAssembler::bindTradeTimes(MarketV3& market, int32_t marketIndex) {
    auto& products = market.productCodeArray();
    PeriodPtr marketTradeTime;
    std::unordered_map<int32_t, PeriodPtr> subTradeTimes;  // first entry per sub-market id
    if (market.TradeTimeType() == 0) {
        if (!market.tradeTimeArray().empty()) {
            marketTradeTime = market.tradeTimeArray().front();
            marketTradeTime->setTimezone(market.Timezone());
        }
    } else {
        for (const auto& period : market.subTradeTimeArray()) subTradeTimes.try_emplace(period->SubMarketID(), period);
    }
    for (std::size_t j = 0; j < products.size(); ++j) {
        ProductCodeV3& product = *products[j];
        // When two markets share an id, their products pass here once for each market and keep the
        // indexes of the later one.
        product.setMarketIndexInArray(marketIndex);
        product.setProductIndexInArray(static_cast<int32_t>(j));
        if (market.TradeTimeType() == 0) {
            // A market with no trade time leaves the products' earlier periods in place.
            if (marketTradeTime) product.setPeriod(marketTradeTime);
            continue;
        }
        const auto it = subTradeTimes.find(product.SubMarketKind());
        if (it != subTradeTimes.end()) product.setPeriod(it->second);
    }
}

void CodeTableAssembler::listSubMarkets(MarketV3& market, int32_t marketIndex) {
    auto& subMarkets = market.subMarketArray();
    std::unordered_map<int32_t, std::vector<SubMarket*>> subMarketsById;
    // Sub-markets with the same id are grouped, so each of them gets the product in the loop
    // below.
    for (const auto& subMarket : subMarkets) subMarketsById[subMarket->ID()].push_back(subMarket.get());
    for (const auto& product : market.productCodeArray()) {
        const auto it = subMarketsById.find(product->SubMarketKind());
        if (it == subMarketsById.end()) continue;
        for (SubMarket* subMarket : it->second) subMarket->array().push_back(product);
    }
    for (std::size_t k = 0; k < subMarkets.size(); ++k) {
        subMarkets[k]->setMarketIndexInArray(marketIndex);
        // Rising k lets the later sub-market win: a product listed at positions 0 and 2 ends with
        // 2.
        for (const auto& product : subMarkets[k]->array()) product->setSubMarketIndexInArray(static_cast<int32_t>(k));
    }
}

}  // namespace nuvela
