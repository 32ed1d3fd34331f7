/*
 * Builds a product's definition in one pass where each step feeds the next. Sessions and the
 * reference price come first, and lacking either ends the work with no result. The price then
 * picks a stock's contract profile, while the alias picks that of a futures family, and the
 * profile together with the rank sets tick, volume and pace. Random draws are keyed by the
 * product, so its type and code index must be filled in before the first draw.
 */
#include "sim/ProductDefinitionFactory.h"

#include "sim/ContractSpecTable.h"

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

constexpr uint64_t kStockSizeStream = 30;
constexpr uint64_t kDepthStream = 31;

// At least 1, because the tick is a divisor later: 0.2 with one decimal gives 2, while 0.001 with
// two decimals rounds to 0 and becomes 1.
int64_t tickUnits(double tick, int dot) { return std::max<int64_t>(1, std::llround(tick * std::pow(10.0, dot))); }

}  // namespace

// Ranks outside 0 to 3 take the nearest entry, so a fifth contract (rank 4) counts 0.05 like the
// fourth.
double ProductDefinitionFactory::activityOfRank(int rank) {
    static constexpr double kActivity[] = {1.0, 0.35, 0.12, 0.05};
    return kActivity[std::clamp(rank, 0, 3)];
}

std::optional<ProductDefinition> ProductDefinitionFactory::make(const ProductCodeV3& product, int rank,
                                                                const ReferencePrices& prices, const SeededHash& hash) {
    const auto sessions = TradingSessions::fromPeriod(*product.period());
    if (!sessions || product.marketIndexInArray() < 0) return std::nullopt;
    ProductDefinition definition;
    definition.codeIndex = static_cast<int32_t>(product.CodeIndex());
    definition.productType = product.productCodeType();
    definition.name = product.Name();
    definition.alias = product.Alias();
    definition.dot = static_cast<int>(std::min<uint32_t>(product.Dot(), 6));
    definition.sessions = *sessions;
    const auto reference = prices.priceUnits(definition.productType, definition.codeIndex, definition.dot);
    if (!reference) return std::nullopt;
    const double scale = std::pow(10.0, definition.dot);

    const bool stock = definition.productType == ProductCodeV3::kStocks;
    const ContractSpec spec =
        stock ? ContractSpecTable::stock(static_cast<double>(*reference) / scale,
                                         hash.uniform({definition.key(), kStockSizeStream}))
              : ContractSpecTable::futures(ContractSpecTable::familyOf(definition.alias), definition.dot);
    definition.tick = tickUnits(spec.tick, definition.dot);
    // Rounds to the nearest multiple of the tick, but not to zero: 1007 with tick 5 gives 1009 / 5
    // = 201 ticks, so 1005.
    definition.referencePrice = std::max<int64_t>(1, (*reference + definition.tick / 2) / definition.tick) * definition.tick;
    definition.multiplier = spec.multiplier;
    definition.dailyVolatility = spec.dailyVolatility;
    const double activity = stock ? 1.0 : activityOfRank(rank);
    definition.dailyVolume = std::max<int64_t>(1, std::llround(static_cast<double>(spec.dailyVolume) * activity));
    definition.openInterest = stock ? 0 : std::max<int64_t>(1, std::llround(static_cast<double>(spec.openInterest) * activity));

    // Deals a minute: a snapshot-driven feed shows at most a few a second; stocks trade
    // on a slower beat than the busiest futures.
    const double perMinute = static_cast<double>(definition.dailyVolume) / sessions->minutesPerDay();
    definition.dealsPerMinute = stock ? std::clamp(perMinute / 10.0, 1.0, 20.0) : std::clamp(perMinute / 8.0, 0.2, 120.0);
    // The low bit of a draw keyed by the product gives a stock 10 or 5 levels; futures get 5.
    definition.depthLevels = stock && (hash.bits({definition.key(), kDepthStream}) & 1) ? 10 : 5;
    return definition;
}

}  // namespace nuvela
