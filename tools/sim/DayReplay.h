#pragma once
// Plays one product's trading day in time order, minute by minute, from nothing but the
// seed: the same day played twice, or played in steps, gives the same deals. The live
// quote, the deals of the day, the minute records and the bars all come from a replay,
// so they agree with each other by construction.
//
// Each minute gets a target price from a bridge that runs from the day's open to its
// close (the last minute ends exactly on the close), a number of deals (busier after
// each session opens and before the close), and a target open interest from a bridge of
// its own; MinutePlan then fixes its deals. The day opens with a deal at its first
// instant and closes with one in its last minute. Minutes that are over are summed
// without visiting their deals, unless a visitor asks for them.
#include "sim/DayState.h"
#include "sim/DayVisitor.h"
#include "sim/MinutePlan.h"
#include "sim/MinuteStats.h"
#include "sim/SimDeal.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace nuvela {

class ProductModel;

class DayReplay {
public:
    static constexpr int64_t kSlotMs = MinutePlan::kSlotMs;
    static constexpr int64_t kEndOfDay = std::numeric_limits<int64_t>::max();

    DayReplay(const ProductModel& model, int64_t tradingDay);

    // Plays every deal up to and including `untilMs` (wire milliseconds) not yet played,
    // and closes every minute that has ended by then.
    void playUntil(int64_t untilMs, DayVisitor* visitor = nullptr);

    int64_t tradingDay() const { return state_.tradingDay; }
    const DayState& state() const { return state_; }
    int minutesBegun() const { return minute_ + (plan_ ? 1 : 0); }
    int minutesEnded() const { return minute_; }
    // The running minute so far (meaningful while minutesBegun() > minutesEnded()).
    MinuteStats currentMinute() const;

private:
    void beginMinute();
    void playDeals(int target, DayVisitor* visitor);
    DayState compose(int played) const;
    void endMinute(DayVisitor* visitor);
    int dealCount(int index) const;
    int64_t nextPriceTarget(int index);
    int64_t nextInterestTarget(int index);

    const ProductModel* model_;
    int minutesPerDay_ = 0;
    int64_t open_ = 0;
    int64_t close_ = 0;
    int64_t interestClose_ = 0;
    double priceBridge_ = 0.0;
    double interestBridge_ = 0.0;

    DayState committed_;  // after the minutes that ended
    DayState state_;      // after every deal played
    int minute_ = 0;      // minutes ended
    std::optional<MinutePlan> plan_;  // the running minute
    int played_ = 0;                  // its deals played
    int64_t minuteHigh_ = 0;
    int64_t minuteLow_ = 0;
};

}  // namespace nuvela
