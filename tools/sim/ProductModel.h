#pragma once
// The seeded price process of one product at the scale of days and minutes.
//
// Daily closes follow a mean-reverting walk of the log price around the reference price:
// x(d) = sum over j of phi^j * sigma * z(d - j), a sum cut off where phi^j no longer
// matters, so the close of any trading day is computed directly, with no history kept.
// The open gaps a little from the previous close. Open interest follows a walk of the
// same kind around its reference level. Within a day, minute targets run as a bridge
// from the open to the close (DayReplay).
#include "sim/ProductDefinition.h"
#include "sim/SeededHash.h"

#include <cstdint>

namespace nuvela {

class ProductModel {
public:
    ProductModel(ProductDefinition definition, const SeededHash& hash);

    const ProductDefinition& definition() const { return definition_; }
    const SeededHash& hash() const { return hash_; }
    const TradingSessions& sessions() const { return definition_.sessions; }

    // Prices in units, multiples of the tick and at least one tick.
    int64_t closeOfDay(int64_t tradingDay) const;
    int64_t openOfDay(int64_t tradingDay) const;
    int64_t openInterestAtClose(int64_t tradingDay) const;  // 0 for stocks

    // Intraday parameters.
    double minuteVolatility() const { return minuteVolatility_; }  // price units per minute
    // The mean number of deals in minute `index` (session openings and the close trade more).
    double dealIntensity(int index) const;
    double meanLot() const { return meanLot_; }
    int64_t roundToTick(double price) const;

private:
    double logLevel(int64_t tradingDay, uint64_t stream, double sigma, double phi, int terms) const;
    double activityProfile(int index) const;

    ProductDefinition definition_;
    SeededHash hash_;
    double minuteVolatility_ = 1.0;
    double meanLot_ = 1.0;
    double profileScale_ = 1.0;  // makes the profile average 1 over the day
};

}  // namespace nuvela
