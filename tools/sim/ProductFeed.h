#pragma once
// The live quote of one product: replays its current trading day up to the market time
// and builds the quote from it. A new trading day starts a new replay.
#include "sim/DayReplay.h"
#include "sim/ProductModel.h"
#include "quote/messages/TCurrentHQ.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nuvela {

class ProductFeed {
public:
    explicit ProductFeed(const ProductModel& model) : model_(&model) {}

    // Moves the product to `nowMs` (never backwards). True when a new trading day began
    // since the previous call (not on the first call). With `dealQuotes`, a move within
    // the same trading day also adds the quote right after each deal it plays, in order,
    // as the deal's own moment shows it (the state after the deal, the book of that slot).
    bool advanceTo(int64_t nowMs, std::vector<_tCurrentHQ>* dealQuotes = nullptr);
    const _tCurrentHQ& quote() const { return quote_; }
    // The latest deal of the running trading day; none before its first.
    std::optional<SimDeal> lastDeal() const;

private:
    const ProductModel* model_;
    std::unique_ptr<DayReplay> replay_;
    _tCurrentHQ quote_;
};

}  // namespace nuvela
