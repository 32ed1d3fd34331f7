#pragma once
// What a broker desk knows of the market: the products it trades, their live prices,
// whether they trade now and the trading day a deal belongs to.
// The simulator supplies its moving market; tests a fixed table they can change.
#include "support/broker/desk/DeskNumber.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

// Exchange wall-clock date ("yyyyMMdd") and time ("HH:mm:ss").
struct DeskTime {
    std::string date;
    std::string time;
};

struct BrokerProduct {
    std::string code;    // the product code the client orders with (the catalogue alias)
    std::string name;
    std::string market;  // the market's name, which groups the trade code table
    int multiplier = 1;  // units of the price per lot
    int marginPercent = 10;
    int decimals = 0;    // decimals the price is shown with
};

class BrokerMarket {
public:
    virtual ~BrokerMarket() = default;
    // Every tradable product, in a stable order. Any thread.
    virtual std::vector<BrokerProduct> products() const = 0;
    // The product of the code (compared exactly), if traded. Any thread.
    virtual std::optional<BrokerProduct> product(const std::string& code) const = 0;
    // The last price now; none while the product has not traded. Any thread.
    virtual std::optional<DeskFixed> lastPrice(const std::string& code) const = 0;
    // The trading day ("yyyyMMdd") that a deal of the product made at `at` belongs to. A
    // market with night sessions dates their deals by the next trading day; by default
    // a deal belongs to its calendar date. Any thread.
    virtual std::string tradingDate(const std::string& /*code*/, const DeskTime& at) const { return at.date; }
    // Whether the product trades at `at`: orders fill only then, and rest meanwhile (in a
    // break, after the close, over a weekend). By default it always trades. Any thread.
    virtual bool isTrading(const std::string& /*code*/, const DeskTime& /*at*/) const { return true; }
};

// A fixed table of products whose prices a test sets. Thread-safe.
class FixedBrokerMarket : public BrokerMarket {
public:
    void add(BrokerProduct product, std::optional<DeskFixed> price);
    void setPrice(const std::string& code, std::optional<DeskFixed> price);

    std::vector<BrokerProduct> products() const override;
    std::optional<BrokerProduct> product(const std::string& code) const override;
    std::optional<DeskFixed> lastPrice(const std::string& code) const override;

private:
    mutable std::mutex mutex_;
    std::vector<BrokerProduct> products_;
    std::map<std::string, std::optional<DeskFixed>> prices_;
};

}  // namespace nuvela
