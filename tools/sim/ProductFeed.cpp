#include "sim/ProductFeed.h"

#include "sim/QuoteBuilder.h"
#include "sim/TradingCalendar.h"

namespace nuvela {

bool ProductFeed::advanceTo(int64_t nowMs) {
    const int64_t tradingDay = model_->sessions().tradingDayAt(TradingCalendar::floorDiv(nowMs, 1000));
    bool rolled = false;
    if (!replay_ || replay_->tradingDay() != tradingDay) {
        rolled = replay_ != nullptr;
        replay_ = std::make_unique<DayReplay>(*model_, tradingDay);
    }
    replay_->playUntil(nowMs);
    quote_ = QuoteBuilder::build(*model_, replay_->state(), nowMs);
    return rolled;
}

}  // namespace nuvela
