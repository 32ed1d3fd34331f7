#pragma once
// Shared pieces of the simulator tests: the bundle's sample market loaded once, and
// exchange wall-clock times written as text.
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TCurrentHQ.h"
#include "sim/ProductModel.h"
#include "sim/SimCatalogue.h"

#include <cstdint>
#include <string>

namespace nuvela::simtest {

inline constexpr uint64_t kSeed = 20261207;

// The bundle's catalogue with the embedded reference prices and kSeed.
const SimCatalogue& bundleCatalogue();
const SeededHash& testHash();
// The product of that type and alias (fails the test when missing).
const ProductDefinition& product(int32_t productType, const std::string& alias);
// "2026-12-07 10:00:00" at the exchange (UTC+8) as wire milliseconds.
int64_t wireMs(const std::string& text);
int64_t dayOf(const std::string& date);  // "2026-12-07" as a day number

// The deal a client makes of its quote once a push raised the volume, as the tick page
// does: the quote's time, volume, open interest, last price, the average price and the
// best bid and ask as differences from the last price, and their volumes.
_tAcceptDailyHQ dealOfQuote(const _tCurrentHQ& quote);
// Every figure of a deal as one line, so that lists of deals compare with a readable diff.
std::string describeDeal(const _tAcceptDailyHQ& deal);

}  // namespace nuvela::simtest
