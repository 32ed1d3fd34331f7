#pragma once
// The simulator's futures as the broker desks see them: every product of the futures
// quote server with its contract size and market name, at the prices of the latest deals
// the feed thread hands over after each step. Products that have not traded yet have no
// price, so orders for them rest until they do. A product trades only inside one of its
// session's windows, once it has dealt in that window: an order sent in a break, after
// the close or over a weekend rests, and fills at the window's first deals, never at the
// price the product stopped at. A deal belongs to the trading day of its product's
// sessions: a Friday night's deals, past midnight too, are Monday's.
#include "sim/ProductDefinition.h"
#include "sim/SimMarket.h"
#include "support/broker/desk/BrokerMarket.h"
#include "foundation/catalogue/MarketV3.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace nuvela {

class SimBrokerMarket : public BrokerMarket {
public:
    // Every margin is this share of the contract's value.
    static constexpr int kMarginPercent = 10;

    SimBrokerMarket(const std::vector<ProductDefinition>& futures, const std::vector<MarketPtr>& markets);

    // Feed thread: the latest deals after the step just made.
    void updatePrices(const std::vector<SimMarket::LatestDeal>& deals);

    std::vector<BrokerProduct> products() const override;
    std::optional<BrokerProduct> product(const std::string& code) const override;
    std::optional<DeskFixed> lastPrice(const std::string& code) const override;
    std::string tradingDate(const std::string& code, const DeskTime& at) const override;
    bool isTrading(const std::string& code, const DeskTime& at) const override;

private:
    std::vector<BrokerProduct> products_;            // immutable after construction
    std::map<std::string, std::size_t> byCode_;      // immutable
    std::map<int32_t, std::size_t> byCodeIndex_;     // immutable
    std::vector<int> dots_;                          // immutable, by product
    std::vector<TradingSessions> sessions_;          // immutable, by product
    // The latest deal of a product as the desks need it.
    struct Dealt {
        DeskFixed price = 0;
        std::optional<int64_t> windowStart;  // of the window it was made in (wire seconds)
    };
    mutable std::mutex mutex_;
    std::map<std::size_t, Dealt> prices_;
};

}  // namespace nuvela
