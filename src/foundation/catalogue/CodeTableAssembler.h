#pragma once
// Binds the products to the markets, sub-markets and trade times of the catalogue:
//  1. each market lists, in product-list order, the products whose Market is its MarketID
//     (a product of no market stays unlisted and keeps marketIndexInArray -1);
//  2. its products get their market and product indexes and their trade time: for a
//     market of TradeTimeType 0 the one container of the market (all its products share
//     it, and it takes the market's zone), otherwise the first sub-trade-time of the
//     product's sub-market kind (none found: the trade time stays as it was);
//  3. each sub-market lists the market's products of its id, in market order, and they get
//     its index (a product in two sub-markets keeps the later one).
// The market and sub-market product lists are rebuilt from scratch (trade times stay).
#include "foundation/catalogue/MarketV3.h"

#include <vector>

namespace nuvela {

class CodeTableAssembler {
public:
    static void assemble(const std::vector<MarketPtr>& markets, const std::vector<ProductPtr>& products);

private:
    static void listProducts(const std::vector<MarketPtr>& markets, const std::vector<ProductPtr>& products);
    static void bindTradeTimes(MarketV3& market, int32_t marketIndex);
    static void listSubMarkets(MarketV3& market, int32_t marketIndex);
};

}  // namespace nuvela
