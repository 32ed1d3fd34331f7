/*
 * Computes a book from the last deal's best prices and a time, keeping no state between calls.
 * at() lays out the price levels and volumeAt() hashes a queue size for each side.
 */
#include "sim/OrderBook.h"

#include "sim/DayReplay.h"

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

constexpr uint64_t kBookStream = 20;
constexpr int64_t kSlotsPerDeepRefresh = 8;

}  // namespace

int64_t OrderBook::volumeAt(const ProductModel& model, int level, bool bid, int64_t bookMs) {
    const int64_t slot = bookMs / DayReplay::kSlotMs;
    // Deeper levels hold their volume for eight slots: slots 16 to 23 all give bucket 2.
    const int64_t bucket = level == 1 ? slot : slot / kSlotsPerDeepRefresh;
    const double draw = model.hash().uniform(
        {model.definition().key(), kBookStream, static_cast<uint64_t>(bucket), static_cast<uint64_t>(level), bid ? 1u : 0u});
    const double base = std::max(1.0, model.meanLot() * 4.0) * (1.0 + 0.25 * (level - 1));
    // With a mean lot of 5 and a draw of 0.5, level 1 gets 1 + 20 = 21 and level 5 gets 41. The
    // added 1 keeps a queue from being empty.
    return 1 + static_cast<int64_t>(base * (0.2 + 1.6 * draw));
}

OrderBook::Levels OrderBook::at(const ProductModel& model, const SimDeal& lastDeal, int64_t bookMs) {
    Levels levels{};
    const ProductDefinition& definition = model.definition();
    const int64_t tick = definition.tick;
    const int count = std::clamp(definition.depthLevels, 1, kMaxLevels);
    const int64_t bestBid = lastDeal.bestBid(tick);
    const int64_t bestAsk = lastDeal.bestAsk(tick);
    for (int level = 1; level <= count; ++level) {
        Level& entry = levels[static_cast<std::size_t>(level - 1)];
        const int64_t bidPrice = bestBid - (level - 1) * tick;
        // Bids that would reach zero or below stay zeroed, while the ask side is still filled.
        if (bidPrice > 0) {
            entry.bidPrice = bidPrice;
            entry.bidVolume = volumeAt(model, level, true, bookMs);
        }
        entry.askPrice = bestAsk + (level - 1) * tick;
        entry.askVolume = volumeAt(model, level, false, bookMs);
    }
    return levels;
}

}  // namespace nuvela
