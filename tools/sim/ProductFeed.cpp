#include "sim/ProductFeed.h"

#include "platform/FloorDivision.h"
#include "sim/QuoteBuilder.h"

namespace nuvela {

namespace {

// The quote after each deal, stamped with the deal's time: what a client shown every deal
// on its own would see, and what the day's deal history lists for it.
class DealQuotes : public DayVisitor {
public:
    DealQuotes(const ProductModel& model, std::vector<_tCurrentHQ>& quotes) : model_(model), quotes_(quotes) {}
    bool wantsDeals() const override { return true; }
    void onDeal(const SimDeal& deal, const DayState& state) override {
        quotes_.push_back(QuoteBuilder::build(model_, state, deal.timeMs));
    }

private:
    const ProductModel& model_;
    std::vector<_tCurrentHQ>& quotes_;
};

}  // namespace

bool ProductFeed::advanceTo(int64_t nowMs, std::vector<_tCurrentHQ>* dealQuotes) {
    const int64_t tradingDay = model_->sessions().tradingDayAt(floorDiv(nowMs, 1000));
    bool rolled = false;
    bool fresh = false;
    if (!replay_ || replay_->tradingDay() != tradingDay) {
        rolled = replay_ != nullptr;
        fresh = true;
        replay_ = std::make_unique<DayReplay>(*model_, tradingDay);
    }
    if (dealQuotes && !fresh) {
        DealQuotes visitor(*model_, *dealQuotes);
        replay_->playUntil(nowMs, &visitor);
    } else {
        replay_->playUntil(nowMs);  // a new day is shown whole, not deal by deal
    }
    quote_ = QuoteBuilder::build(*model_, replay_->state(), nowMs);
    return rolled;
}

std::optional<SimDeal> ProductFeed::lastDeal() const {
    if (!replay_ || replay_->state().dealCount == 0) return std::nullopt;
    return replay_->state().lastDeal;
}

}  // namespace nuvela
