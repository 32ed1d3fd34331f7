#pragma once
// One minute of a product's trading day, decided before any of its deals is looked at:
// how many deals, where the price opens, turns and closes, how many lots and how much
// money change hands, where open interest ends. Every single deal of the minute is then
// found in constant time (dealAt), and so are the totals after the first k deals, so a
// whole day is summed minute by minute without visiting its deals.
//
// The deals open near the last price, reach the minute's high and low and end on its
// close, following straight lines between those anchors with a tick of jitter; they sit
// on a grid of four slots a second, each deal in its own share of the minute. Volumes
// split the minute's total so that every deal has at least one lot; money and
// buyer-initiated volume are shared out in proportion to volume.
#include "sim/SimDeal.h"

#include <cstdint>

namespace nuvela {

class ProductModel;

class MinutePlan {
public:
    static constexpr int kSlotsPerMinute = 240;
    static constexpr int64_t kSlotMs = 250;

    struct Inputs {
        int index = 0;              // minute of the trading day
        int64_t tradingDay = 0;
        int64_t startMs = 0;        // wire milliseconds
        int count = 0;              // deals
        int64_t priceBefore = 0;    // the last price before the minute
        int64_t open = 0;           // the first deal's price (count >= 1)
        int64_t close = 0;          // the last deal's price
        int64_t interestBefore = 0;
        int64_t interestTarget = 0; // 0: no open interest (stocks)
        bool firstOfDay = false;    // the day's first deal opens on slot 0
    };

    MinutePlan(const ProductModel& model, const Inputs& inputs);

    int count() const { return in_.count; }
    int index() const { return in_.index; }
    int64_t startMs() const { return in_.startMs; }
    int64_t open() const { return in_.open; }
    int64_t close() const { return in_.close; }
    int64_t high() const { return high_; }
    int64_t low() const { return low_; }
    int64_t volume() const { return volume_; }
    int64_t money() const { return money_; }       // raw: price units x lots
    int64_t buyVolume() const { return buyVolume_; }
    int64_t interestEnd() const { return in_.interestTarget > 0 ? in_.interestTarget : in_.interestBefore; }

    // Deal k (0 <= k < count).
    SimDeal dealAt(int k) const;
    int64_t timeMsOf(int k) const;
    int64_t priceOf(int k) const;
    // Totals over the first j deals (0 <= j <= count).
    int64_t volumeUpTo(int j) const;
    int64_t moneyUpTo(int j) const;
    int64_t buyVolumeUpTo(int j) const;
    // How many deals trade by `untilMs`.
    int dealsBy(int64_t untilMs) const;

private:
    struct Anchor {
        int position;
        int64_t price;
    };
    uint64_t dealBits(int k) const;
    int64_t interestAfter(int k) const;

    const ProductModel* model_;
    Inputs in_;
    uint64_t shape_ = 0;
    uint64_t volumeBits_ = 0;
    int64_t high_ = 0;
    int64_t low_ = 0;
    Anchor anchors_[4] = {};
    int anchorCount_ = 0;
    int64_t volume_ = 0;
    int64_t money_ = 0;
    int64_t buyVolume_ = 0;
    int spreadTicks_ = 1;
    bool alternateSpread_ = false;
};

}  // namespace nuvela
