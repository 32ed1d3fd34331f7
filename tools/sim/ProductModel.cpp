/*
 * Computes the daily prices and minute activity of one product straight from keyed draws, storing
 * no result between calls. The constructor settles three scales from the definition: price
 * movement per minute, mean lots per deal and the factor that evens out the activity profile.
 * Closes and open interest come from the same weighted sum of daily shocks, kept apart by their
 * stream keys, and an open builds on the close of the previous trading day.
 */
#include "sim/ProductModel.h"

#include "sim/TradingCalendar.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nuvela {

namespace {

// Streams of draws, so that no two uses share a key.
constexpr uint64_t kCloseStream = 1;
constexpr uint64_t kOpenStream = 2;
constexpr uint64_t kInterestStream = 3;

constexpr double kPricePhi = 0.985;  // a shock keeps half its weight for about 46 days
constexpr int kPriceTerms = 400;     // 0.985^400 < 0.003
constexpr double kInterestSigma = 0.03;
constexpr double kInterestPhi = 0.97;
constexpr int kInterestTerms = 200;

}  // namespace

ProductModel::ProductModel(ProductDefinition definition, const SeededHash& hash)
    : definition_(std::move(definition)), hash_(hash) {
    const int minutes = std::max(1, definition_.sessions.minutesPerDay());
    // Movement grows with the square root of time: a reference of 10000 at 0.01 a day over 400
    // minutes gives 100 / 20 = 5 units a minute.
    minuteVolatility_ = static_cast<double>(definition_.referencePrice) * definition_.dailyVolatility /
                        std::sqrt(static_cast<double>(minutes));
    // The profile is above 1 in every minute, so this sum cannot be zero when it divides below.
    double profileSum = 0.0;
    for (int i = 0; i < minutes; ++i) profileSum += activityProfile(i);
    profileScale_ = static_cast<double>(minutes) / profileSum;
    const double dealsPerDay = std::max(1.0, definition_.dealsPerMinute * minutes);
    meanLot_ = std::max(1.0, static_cast<double>(definition_.dailyVolume) / dealsPerDay);
}

// Days next to each other share nearly all their shocks, one step of phi apart, so the level
// drifts instead of jumping: a shock weighs 1 on its own day and phi squared two ordinals later.
double ProductModel::logLevel(int64_t tradingDay, uint64_t stream, double sigma, double phi, int terms) const {
    const int64_t ordinal = TradingCalendar::ordinal(tradingDay);
    double level = 0.0;
    double weight = 1.0;
    for (int j = 0; j < terms; ++j) {
        level += weight * hash_.normal({definition_.key(), stream, static_cast<uint64_t>(ordinal - j)});
        weight *= phi;
    }
    return sigma * level;
}

// With tick 5, 1007.6 is 201.52 ticks and becomes 1010; a price under half a tick is lifted to one
// tick.
int64_t ProductModel::roundToTick(double price) const {
    const double ticks = std::round(price / static_cast<double>(definition_.tick));
    return std::max<int64_t>(1, static_cast<int64_t>(ticks)) * definition_.tick;
}

int64_t ProductModel::closeOfDay(int64_t tradingDay) const {
    const double level = logLevel(tradingDay, kCloseStream, definition_.dailyVolatility, kPricePhi, kPriceTerms);
    return roundToTick(static_cast<double>(definition_.referencePrice) * std::exp(level));
}

int64_t ProductModel::openOfDay(int64_t tradingDay) const {
    const int64_t previousClose = closeOfDay(TradingCalendar::previousTradingDay(tradingDay));
    const double gap = 0.25 * definition_.dailyVolatility *
                       hash_.normal({definition_.key(), kOpenStream, static_cast<uint64_t>(tradingDay)});
    return roundToTick(static_cast<double>(previousClose) * std::exp(gap));
}

int64_t ProductModel::openInterestAtClose(int64_t tradingDay) const {
    if (definition_.openInterest <= 0) return 0;
    const double level = logLevel(tradingDay, kInterestStream, kInterestSigma, kInterestPhi, kInterestTerms);
    return std::max<int64_t>(1, std::llround(static_cast<double>(definition_.openInterest) * std::exp(level)));
}

double ProductModel::activityProfile(int index) const {
    // Busy after each session opens and before the day closes, quieter in between.
    const auto& windows = definition_.sessions.windows();
    // The last window that starts at or before the minute wins, which relies on windows being in
    // time order. With openings at 0 and 120, minute 125 is 5 minutes in.
    int sinceOpen = index;
    for (const auto& window : windows) {
        if (index >= window.firstMinute) sinceOpen = index - window.firstMinute;
    }
    const int beforeClose = definition_.sessions.minutesPerDay() - 1 - index;
    return 1.0 + 1.2 * std::exp(-sinceOpen / 8.0) + 0.8 * std::exp(-beforeClose / 10.0);
}

double ProductModel::dealIntensity(int index) const {
    // Added up over the day this gives dealsPerMinute times the number of minutes, since
    // profileScale_ cancels the profile's own average.
    return definition_.dealsPerMinute * profileScale_ * activityProfile(index);
}

}  // namespace nuvela
