#pragma once
// What a product trades like: its price step, contract size, how much it trades and how
// far its price moves in a day. Prices here are in the product's own units (the integer
// with `Dot` implied decimals) only once ProductDefinition has scaled them.
#include <cstdint>

namespace nuvela {

struct ContractSpec {
    double tick = 1.0;              // price step, in currency per unit
    int64_t multiplier = 10;        // units per lot (shares per lot for stocks)
    int64_t dailyVolume = 50'000;   // lots a day for the most traded contract of its family
    int64_t openInterest = 100'000; // lots (0 for stocks)
    double dailyVolatility = 0.013; // standard deviation of the daily log return
};

}  // namespace nuvela
