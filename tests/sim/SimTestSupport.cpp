#include "SimTestSupport.h"

#include "sim/MarketClock.h"
#include "sim/ReferencePrices.h"
#include "sim/TradingCalendar.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nuvela::simtest {

const SeededHash& testHash() {
    static const auto* hash = new SeededHash(kSeed);
    return *hash;
}

const SimCatalogue& bundleCatalogue() {
    static const auto* catalogue = [] {
        std::string error;
        auto loaded = SimCatalogue::loadBundle(ReferencePrices::embedded(), testHash(), error);
        if (!loaded) throw std::runtime_error("bundle catalogue: " + error);
        return new SimCatalogue(std::move(*loaded));
    }();
    return *catalogue;
}

const ProductDefinition& product(int32_t productType, const std::string& alias) {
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

}  // namespace nuvela::simtest
