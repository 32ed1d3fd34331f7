/*
 * Keeps a product list and a price table behind one mutex; lookups return copies, so a caller's
 * result stays valid while another thread changes the table.
 */
#include "support/broker/desk/BrokerMarket.h"

namespace nuvela {

void FixedBrokerMarket::add(BrokerProduct product, std::optional<DeskFixed> price) {
    std::lock_guard lock(mutex_);
    // The code is read here before the next line moves the product away; swapped, the price would
    // be filed under a moved-from string.
    prices_[product.code] = price;
    products_.push_back(std::move(product));
}

void FixedBrokerMarket::setPrice(const std::string& code, std::optional<DeskFixed> price) {
    std::lock_guard lock(mutex_);
    prices_[code] = price;
}

std::vector<BrokerProduct> FixedBrokerMarket::products() const {
    std::lock_guard lock(mutex_);
    return products_;
}

std::optional<BrokerProduct> FixedBrokerMarket::product(const std::string& code) const {
    std::lock_guard lock(mutex_);
    for (const BrokerProduct& product : products_)
        if (product.code == code) return product;
    return std::nullopt;
}

std::optional<DeskFixed> FixedBrokerMarket::lastPrice(const std::string& code) const {
    std::lock_guard lock(mutex_);
    const auto at = prices_.find(code);
    // An unknown code and a product listed without a price both come back as none.
    return at == prices_.end() ? std::nullopt : at->second;
}

}  // namespace nuvela
