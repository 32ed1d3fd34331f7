#pragma once
// One product of the sample market with everything its price path needs, prices in the
// product's own units (integers with `dot` implied decimals).
#include "sim/TradingSessions.h"

#include <cstdint>
#include <string>

namespace nuvela {

struct ProductDefinition {
    int32_t codeIndex = 0;
    int32_t productType = 0;  // 0 futures, 1 stocks
    std::string name;
    std::string alias;
    int dot = 0;
    int64_t tick = 1;             // price step
    int64_t multiplier = 1;       // units per lot
    int64_t referencePrice = 1;   // the level the price wanders around, a multiple of tick
    double dailyVolatility = 0.013;
    int64_t dailyVolume = 1;      // lots on an average day
    int64_t openInterest = 0;     // lots on an average day; 0 for stocks
    double dealsPerMinute = 1.0;  // on average over the trading day
    int depthLevels = 5;          // 5 or 10
    TradingSessions sessions;

    // The key of the product in every random draw.
    uint64_t key() const { return (uint64_t(uint32_t(productType)) << 32) | uint32_t(codeIndex); }
};

}  // namespace nuvela
