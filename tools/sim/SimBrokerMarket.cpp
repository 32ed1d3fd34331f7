/*
 * Presents the simulated futures to the broker desks under their alias codes. The constructor
 * fills parallel vectors and two lookup maps, where one index stands for the same product
 * throughout; these then stay fixed and are read without a lock. Only prices_ changes afterwards:
 * updatePrices writes it under mutex_, while lastPrice and isTrading read it under the same mutex.
 * An order can therefore be judged on one thread while another delivers deals.
 */
#include "sim/SimBrokerMarket.h"

#include "foundation/APUtils.h"
#include "platform/FloorDivision.h"
#include "sim/MarketClock.h"
#include "sim/TradingCalendar.h"
#include "support/broker/desk/BrokerDesk.h"

namespace nuvela {

namespace {

// The desk's "yyyyMMdd" and "HH:mm:ss" as wire seconds.
std::optional<int64_t> wireSecondsOf(const DeskTime& at) {
    // Guards the substr calls below, which throw when they start past the end. Whether the text is
    // a real date is left to wireMsOfText.
    if (at.date.size() != 8) return std::nullopt;
    const std::string text = at.date.substr(0, 4) + "-" + at.date.substr(4, 2) + "-" + at.date.substr(6, 2) + " " + at.time;
    const auto ms = MarketClock::wireMsOfText(text);
    if (!ms) return std::nullopt;
    return floorDiv(*ms, 1000);
}

// A price with `dot` implied decimals as the desk's ten-thousandths.
DeskFixed deskPrice(int64_t price, int dot) {
    // At most one of the loops runs. With dot 2, 63248 becomes 6324800; with dot 5, 123456 becomes
    // 12345, the last digit being cut rather than rounded.
    DeskFixed value = price;
    for (int i = dot; i < 4; ++i) value *= 10;
    for (int i = 4; i < dot; ++i) value /= 10;
    return value;
}

// Maps a futures code index to its market's name. emplace keeps the first market found when a code
// index appears under several.
std::map<int32_t, std::string> futuresMarketNames(const std::vector<MarketPtr>& markets) {
    std::map<int32_t, std::string> names;
    for (const MarketPtr& market : markets)
        for (const ProductPtr& product : market->productCodeArray())
            if (product->productCodeType() == ProductCodeV3::kFutures) names.emplace(static_cast<int32_t>(product->CodeIndex()), market->MarketName());
    return names;
}

}  // namespace

SimBrokerMarket::SimBrokerMarket(const std::vector<ProductDefinition>& futures, const std::vector<MarketPtr>& markets) {
    const auto marketNames = futuresMarketNames(markets);
    for (const ProductDefinition& definition : futures) {
        // Skipping happens before anything is stored, so the parallel vectors keep equal lengths.
        // The first product of an alias wins.
        if (definition.alias.empty() || byCode_.count(definition.alias)) continue;
        const auto market = marketNames.find(definition.codeIndex);
        BrokerProduct product;
        product.code = definition.alias;
        product.name = definition.name;
        product.market = market == marketNames.end() ? std::string() : market->second;
        product.multiplier = static_cast<int>(definition.multiplier);
        product.marginPercent = kMarginPercent;
        product.decimals = definition.dot;
        // The size before the push_back at the end of the loop is the index this product will get.
        byCode_[product.code] = products_.size();
        byCodeIndex_[definition.codeIndex] = products_.size();
        dots_.push_back(definition.dot);
        sessions_.push_back(definition.sessions);
        products_.push_back(std::move(product));
    }
}

void SimBrokerMarket::updatePrices(const std::vector<SimMarket::LatestDeal>& deals) {
    std::lock_guard lock(mutex_);
    for (const SimMarket::LatestDeal& latest : deals) {
        const auto at = byCodeIndex_.find(latest.codeIndex);
        // A deal without a positive price leaves the earlier price and window in place.
        if (at == byCodeIndex_.end() || latest.deal.price <= 0) continue;
        const std::size_t index = at->second;
        // The window is kept beside the price so that isTrading can tell a deal of the current
        // window from one left over from before.
        prices_[index] = Dealt{deskPrice(latest.deal.price, dots_[index]),
                               sessions_[index].windowStartAt(floorDiv(latest.deal.timeMs, 1000))};
    }
}

std::vector<BrokerProduct> SimBrokerMarket::products() const { return products_; }

std::optional<BrokerProduct> SimBrokerMarket::product(const std::string& code) const {
    const auto at = byCode_.find(code);
    if (at == byCode_.end()) return std::nullopt;
    return products_[at->second];
}

std::optional<DeskFixed> SimBrokerMarket::lastPrice(const std::string& code) const {
    const auto at = byCode_.find(code);
    if (at == byCode_.end()) return std::nullopt;
    // Only prices_ needs the lock, so the code is looked up before taking it.
    std::lock_guard lock(mutex_);
    const auto price = prices_.find(at->second);
    return price == prices_.end() ? std::nullopt : std::optional<DeskFixed>(price->second.price);
}

bool SimBrokerMarket::isTrading(const std::string& code, const DeskTime& at) const {
    const auto product = byCode_.find(code);
    const auto seconds = wireSecondsOf(at);
    if (product == byCode_.end() || !seconds) return false;
    const auto window = sessions_[product->second].windowStartAt(*seconds);
    if (!window) return false;
    std::lock_guard lock(mutex_);
    const auto dealt = prices_.find(product->second);
    // If the last deal fell in the morning window and `at` lies in the afternoon one, the two
    // starts differ and the answer is false until updatePrices brings an afternoon deal. A deal
    // stored without a window cannot match, as `window` is known to hold a value here.
    return dealt != prices_.end() && dealt->second.windowStart == window;
}

std::string SimBrokerMarket::tradingDate(const std::string& code, const DeskTime& at) const {
    const auto product = byCode_.find(code);
    const auto seconds = wireSecondsOf(at);
    // An unknown code or unreadable time falls back to the calendar date as given.
    if (product == byCode_.end() || !seconds) return at.date;
    const int64_t day = sessions_[product->second].tradingDayAt(*seconds);
    // The day number times the seconds of a day is that day's midnight counted from 1900; the
    // subtraction moves it to the 1970 epoch before wallTime formats it.
    return BrokerDesk::wallTime(day * TradingCalendar::kSecondsPerDay - APUtils::kSecondsFrom1900To1970).date;
}

}  // namespace nuvela
