/*
 * Gives the simulator tests one shared catalogue and hash, plus helpers for looking up products,
 * turning text into times and building deals to compare. The catalogue is loaded on first use with
 * the shared hash, and product() searches it. Lookups and time parsing throw on bad input, so a
 * wrong test constant shows up at once.
 */
#include "SimTestSupport.h"

#include "sim/MarketClock.h"
#include "sim/ReferencePrices.h"
#include "sim/TradingCalendar.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nuvela::simtest {

const SeededHash& testHash() {
    // Allocated once and never deleted, so the reference stays valid even while other statics are
    // destroyed at exit.
    static const auto* hash = new SeededHash(kSeed);
    return *hash;
}

const SimCatalogue& bundleCatalogue() {
    static const auto* catalogue = [] {
        std::string error;
        auto loaded = SimCatalogue::loadBundle(ReferencePrices::embedded(), testHash(), error);
        // A throw leaves the static uninitialised, so the next call tries the load again.
        if (!loaded) throw std::runtime_error("bundle catalogue: " + error);
        return new SimCatalogue(std::move(*loaded));
    }();
    return *catalogue;
}

const ProductDefinition& product(int32_t productType, const std::string& alias) {
    // Type 0 searches the futures and any other type the stocks; the first matching alias wins.
    const auto& list = productType == 0 ? bundleCatalogue().futures() : bundleCatalogue().stocks();
    for (const auto& definition : list) {
        if (definition.alias == alias) return definition;
    }
    throw std::runtime_error("no product " + alias);
}

int64_t wireMs(const std::string& text) {
    const auto ms = MarketClock::wireMsOfText(text);
    if (!ms) throw std::runtime_error("bad time " + text);
    return *ms;
}

int64_t dayOf(const std::string& date) { return TradingCalendar::dayNumber(wireMs(date + " 00:00:00") / 1000); }

_tAcceptDailyHQ dealOfQuote(const _tCurrentHQ& quote) {
    const _tCurrentHqBSPV& best = quote.bspv[1];
    _tAcceptDailyHQ deal;
    deal.time = quote.UpdateTime;
    deal.acceptVol = quote.Accept_Vol;
    deal.HoldVol = quote.Hold_Vol;
    deal.newPrice = quote.Last_Price;
    // The three differences don't share one direction. With last 100, average 98, bid 99 and ask
    // 102 they are -2, 1 and 2: average minus last, last minus bid, ask minus last.
    deal.avPriceDif = quote.Account_Price - quote.Last_Price;
    deal.buyPriceDif = quote.Last_Price - best.buyPrice;
    deal.sellPriceDif = best.sellPrice - quote.Last_Price;
    deal.buyVol = best.buyVol;
    deal.sellVol = best.sellVol;
    return deal;
}

std::string describeDeal(const _tAcceptDailyHQ& deal) {
    // Average, bid and ask are printed as the stored differences, not as prices; a bid 1 below the
    // last price with volume 5 reads "bid 1x5".
    return "time " + std::to_string(deal.time) + " volume " + std::to_string(deal.acceptVol) + " interest " +
           std::to_string(deal.HoldVol) + " price " + std::to_string(deal.newPrice) + " average " +
           std::to_string(deal.avPriceDif) + " bid " + std::to_string(deal.buyPriceDif) + "x" +
           std::to_string(deal.buyVol) + " ask " + std::to_string(deal.sellPriceDif) + "x" + std::to_string(deal.sellVol);
}

}  // namespace nuvela::simtest
