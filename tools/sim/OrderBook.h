#pragma once
// The depth of one product at one moment: the best bid and ask are those the last deal
// left (SimDeal::bestBid / bestAsk), the deeper levels one tick apart from them. The
// queued volumes change every slot at the first level and every two seconds deeper
// down, drawn from the seed, so any moment's book can be rebuilt.
#include "sim/ProductModel.h"
#include "sim/SimDeal.h"

#include <array>
#include <cstdint>

namespace nuvela {

class OrderBook {
public:
    static constexpr int kMaxLevels = 10;
    struct Level {
        int64_t bidPrice = 0;
        int64_t bidVolume = 0;
        int64_t askPrice = 0;
        int64_t askVolume = 0;
    };
    using Levels = std::array<Level, kMaxLevels>;  // [0] is level 1; unused levels stay zero

    // The book after `lastDeal` as it stands at `bookMs` (wire milliseconds).
    static Levels at(const ProductModel& model, const SimDeal& lastDeal, int64_t bookMs);
    // The queued volume of one level and side at `bookMs`.
    static int64_t volumeAt(const ProductModel& model, int level, bool bid, int64_t bookMs);
};

}  // namespace nuvela
