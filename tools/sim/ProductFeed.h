#pragma once
// The live quote of one product: replays its current trading day up to the market time
// and builds the quote from it. A new trading day starts a new replay.
#include "sim/DayReplay.h"
#include "sim/ProductModel.h"
#include "quote/messages/TCurrentHQ.h"

#include <cstdint>
#include <memory>

namespace nuvela {

class ProductFeed {
public:
    explicit ProductFeed(const ProductModel& model) : model_(&model) {}

    // Moves the product to `nowMs` (never backwards). True when a new trading day began
    // since the previous call (not on the first call).
    bool advanceTo(int64_t nowMs);
    const _tCurrentHQ& quote() const { return quote_; }

private:
    const ProductModel* model_;
    std::unique_ptr<DayReplay> replay_;
    _tCurrentHQ quote_;
};

}  // namespace nuvela
