#pragma once
// Plays the deals of one product's trading day in time order, minute by minute, from
// nothing but the seed: the same day played twice, or played in steps, gives the same
// deals. The live quote, the deals of the day, the minute records and the bars all come
// from a replay, so they agree with each other by construction.
//
// Each minute gets a target price from a bridge that runs from the day's open to its
// close (the close is hit exactly by the last minute), a number of deals, a volume and a
// target open interest. Its deals open near the last price, reach a high and a low a
// tick or two beyond, and end on the target; they sit on a grid of four slots a second.
#include "sim/DayState.h"
#include "sim/MinuteStats.h"
#include "sim/SimDeal.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace nuvela {

class ProductModel;

// Told about every deal and every finished minute, in time order.
class DayVisitor {
public:
    virtual ~DayVisitor() = default;
    virtual void onDeal(const SimDeal& deal, const DayState& state) { (void)deal, (void)state; }
    virtual void onMinuteEnd(const MinuteStats& minute, const DayState& state) { (void)minute, (void)state; }
};

class DayReplay {
public:
    static constexpr int kSlotsPerMinute = 240;
    static constexpr int64_t kSlotMs = 250;
    static constexpr int64_t kEndOfDay = std::numeric_limits<int64_t>::max();

    DayReplay(const ProductModel& model, int64_t tradingDay);

    // Plays every deal up to and including `untilMs` (wire milliseconds) that was not
    // played yet, and closes every minute that has ended by then.
    void playUntil(int64_t untilMs, DayVisitor* visitor = nullptr);

    int64_t tradingDay() const { return state_.tradingDay; }
    const DayState& state() const { return state_; }
    int minutesBegun() const { return minute_ + (minuteOpen_ ? 1 : 0); }
    int minutesEnded() const { return minute_; }
    // The running minute so far (valid while minutesBegun() > minutesEnded()).
    MinuteStats currentMinute() const;
    bool finished() const;

private:
    void beginMinute();
    void generateDeals(int index, int64_t startMs);
    int dealCount(int index) const;
    int64_t nextPriceTarget(int index);
    int64_t nextInterestTarget(int index);
    void placePrices(int index, int count, int64_t target);
    void placeVolumes(int index, int count, int64_t interestTarget);
    void endMinute(DayVisitor* visitor);

    const ProductModel* model_;
    int minutesPerDay_ = 0;
    int64_t close_ = 0;
    int64_t interestClose_ = 0;
    double priceBridge_ = 0.0;
    double interestBridge_ = 0.0;

    DayState state_;
    int minute_ = 0;           // minutes ended
    bool minuteOpen_ = false;  // minute_ has begun and its deals are generated
    int64_t minuteEndMs_ = 0;
    MinuteStats minuteStats_;
    std::vector<SimDeal> deals_;  // of the running minute
    std::size_t nextDeal_ = 0;
};

}  // namespace nuvela
