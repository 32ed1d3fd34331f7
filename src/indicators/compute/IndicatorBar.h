#pragma once
// One bar of a K-line series as the indicator computations read it. The chart fills it from
// its bar records; every field is held in 64 bits, prices in the product's implied-decimal
// units (a price of 3456.5 with one implied decimal is 34565).
#include <cstdint>

namespace nuvela {

struct IndicatorBar {
    int64_t time = 0;         // seconds since 1900-01-01, exchange wall clock
    int64_t openPrice = 0;
    int64_t highPrice = 0;
    int64_t lowPrice = 0;
    int64_t closePrice = 0;
    int64_t holdVol = 0;      // open interest
    int64_t acceptVol = 0;    // volume
    int64_t acceptMoney = 0;  // turnover
    int64_t avPrice = 0;      // average price
};

}  // namespace nuvela
