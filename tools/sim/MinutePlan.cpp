/*
 * Fixes a minute's totals and up to four price anchors in the constructor, then derives each deal
 * from its number and the seeded hash alone. The queries change nothing, so deals can be asked in
 * any order and come out the same each time. Running totals are computed directly and a deal's
 * volume is the difference of two of them, which makes the deals add up to the minute's volume
 * exactly.
 */
#include "sim/MinutePlan.h"

#include "platform/FloorDivision.h"
#include "sim/ProductModel.h"

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

// These numbers go into the hash input and keep the draws for one minute apart; changing one
// changes the replayed history.
constexpr uint64_t kShapeStream = 13;
constexpr uint64_t kDealStream = 14;
constexpr uint64_t kVolumeStream = 15;

}  // namespace

MinutePlan::MinutePlan(const ProductModel& model, const Inputs& inputs) : model_(&model), in_(inputs) {
    const ProductDefinition& definition = model.definition();
    const SeededHash& hash = model.hash();
    const uint64_t day = static_cast<uint64_t>(in_.tradingDay);
    const uint64_t index = static_cast<uint64_t>(in_.index);
    shape_ = hash.bits({definition.key(), kShapeStream, day, index});
    volumeBits_ = hash.bits({definition.key(), kVolumeStream, day, index});
    // An empty minute stays flat at the last price with zero totals, and returns before anything
    // divides by the count.
    if (in_.count <= 0) {
        in_.count = 0;
        high_ = low_ = in_.open = in_.close = in_.priceBefore;
        return;
    }
    const int64_t tick = definition.tick;
    const int count = in_.count;
    // The extremes: a tick or two beyond the open and close (one extreme with one
    // interior deal, none with fewer).
    const int64_t reach = std::max<int64_t>(1, std::llround(0.5 * model.minuteVolatility() / static_cast<double>(tick)));
    // Each extra is 0 to reach ticks: a volatility of 30 with a tick of 5 gives a reach of 3.
    int64_t highExtra = count >= 3 ? static_cast<int64_t>((shape_ >> 8) % uint64_t(reach + 1)) : 0;
    int64_t lowExtra = count >= 3 ? static_cast<int64_t>((shape_ >> 16) % uint64_t(reach + 1)) : 0;
    const bool highFirst = ((shape_ >> 24) & 1) != 0;
    // One interior deal can visit one extreme, so the other falls back to the open or close, which
    // the minute does reach.
    if (count == 3) (highFirst ? lowExtra : highExtra) = 0;
    high_ = std::max(in_.open, in_.close) + highExtra * tick;
    low_ = std::max(tick, std::min(in_.open, in_.close) - lowExtra * tick);

    anchors_[anchorCount_++] = {0, in_.open};
    if (count >= 3) {
        const int interior = count - 2;
        int first = 1 + static_cast<int>((shape_ >> 32) % uint64_t(interior));
        int second = 1 + static_cast<int>((shape_ >> 40) % uint64_t(interior));
        if (first > second) std::swap(first, second);
        // The two extremes need separate deals. With four deals and both draws at 2, second cannot
        // move onto the close at 3, so first becomes 1.
        if (first == second && count > 3) {
            if (second < count - 2) ++second;
            else --first;
        }
        anchors_[anchorCount_++] = {first, highFirst ? high_ : low_};
        if (second != first) anchors_[anchorCount_++] = {second, highFirst ? low_ : high_};
    }
    if (count >= 2) anchors_[anchorCount_++] = {count - 1, in_.close};

    const double size = static_cast<double>(count) * model.meanLot() * (0.4 + 1.2 * SeededHash::unit(volumeBits_));
    // At least one lot per deal, which volumeUpTo() relies on.
    volume_ = std::max<int64_t>(count, std::llround(size));
    const double average = static_cast<double>(in_.open + in_.close + high_ + low_) / 4.0;
    money_ = std::llround(static_cast<double>(volume_) * average);
    // The tick in the divisor keeps a flat minute from dividing by zero. Open 100, close 102, low
    // 99 and high 103 give a drift of 0.5, so 70% of the volume is bought.
    const double drift = static_cast<double>(in_.close - in_.open) / static_cast<double>(std::max(tick, high_ - low_));
    buyVolume_ = std::llround(static_cast<double>(volume_) * std::clamp(0.5 + 0.4 * drift, 0.05, 0.95));
    // Busy products keep a one-tick spread; thin ones open it to two ticks at times.
    alternateSpread_ = definition.dealsPerMinute < 10.0;
}

// One draw serves several choices: the slot takes the whole value, the jitter starts at bit 16,
// open interest uses bits 32 and 33, the side bit 40 and the spread bit 41.
uint64_t MinutePlan::dealBits(int k) const {
    return model_->hash().bits({model_->definition().key(), kDealStream, static_cast<uint64_t>(in_.tradingDay),
                                static_cast<uint64_t>(in_.index), static_cast<uint64_t>(k)});
}

int64_t MinutePlan::timeMsOf(int k) const {
    if (k == 0 && in_.firstOfDay) return in_.startMs;
    // Deal 1 of 7 draws from slots 34 to 67. Shares do not overlap, so times rise with k, as
    // dealsBy() needs. The count must not exceed kSlotsPerMinute, or a share could have no slot to
    // draw from.
    const int first = k * kSlotsPerMinute / in_.count;
    const int last = (k + 1) * kSlotsPerMinute / in_.count - 1;
    const int slot = first + static_cast<int>(dealBits(k) % uint64_t(last - first + 1));
    return in_.startMs + slot * kSlotMs;
}

int64_t MinutePlan::priceOf(int k) const {
    if (k < 0) return in_.priceBefore;
    int segment = 0;
    while (segment + 1 < anchorCount_ && anchors_[segment + 1].position <= k) ++segment;
    // Anchors are returned without jitter, so the open, both extremes and the close are hit
    // exactly.
    if (anchors_[segment].position == k) return anchors_[segment].price;
    const Anchor& from = anchors_[segment];
    const Anchor& to = anchors_[segment + 1];
    const int64_t tick = model_->definition().tick;
    const double share = double(k - from.position) / double(to.position - from.position);
    const double ticks = static_cast<double>(to.price - from.price) * share / static_cast<double>(tick);
    const int64_t jitter = static_cast<int64_t>((dealBits(k) >> 16) % 3) - 1;
    // From 100 at deal 0 to 106 at deal 4 with a tick of 2, deal 1 lies 0.75 ticks up, rounded to
    // 1, and trades at 100, 102 or 104 before the clamp.
    return std::clamp<int64_t>(from.price + (std::llround(ticks) + jitter) * tick, low_, high_);
}

int64_t MinutePlan::volumeUpTo(int j) const {
    if (j <= 0) return 0;
    if (j >= in_.count) return volume_;
    // j + floor(extra * (j + r_j) / (count + 1)): at least one lot per deal, rising to the total.
    const double r = SeededHash::unit(SeededHash::mix(volumeBits_ + static_cast<uint64_t>(j)));
    // With 3 deals and 11 lots, extra is 8; r of 0.5 and 0.25 give totals of 4, 6 and 11, so the
    // deals get 4, 2 and 5 lots.
    const double extra = static_cast<double>(volume_ - in_.count);
    return j + static_cast<int64_t>(std::floor(extra * (j + r) / (in_.count + 1)));
}

int64_t MinutePlan::moneyUpTo(int j) const {
    if (j >= in_.count) return money_;
    // The product is taken in 128 bits because money times volume could overflow 64.
    return static_cast<int64_t>(static_cast<__int128>(money_) * volumeUpTo(j) / volume_);
}

int64_t MinutePlan::buyVolumeUpTo(int j) const {
    if (j >= in_.count) return buyVolume_;
    return buyVolume_ * volumeUpTo(j) / volume_;
}

int64_t MinutePlan::interestAfter(int k) const {
    if (in_.interestTarget <= 0) return in_.interestBefore;
    if (k >= in_.count - 1) return in_.interestTarget;
    const int64_t move = in_.interestTarget - in_.interestBefore;
    const uint64_t bits = dealBits(k) >> 32;
    const int64_t noise = static_cast<int64_t>(bits & 1) - static_cast<int64_t>((bits >> 1) & 1);
    // The move follows the share of volume traded, give or take one, and stays at least 1. From
    // 1000 to 1010 with 4 of 11 lots done, it is 1003 before the noise.
    return std::max<int64_t>(1, in_.interestBefore + floorDiv(move * volumeUpTo(k + 1), volume_) + noise);
}

SimDeal MinutePlan::dealAt(int k) const {
    SimDeal deal;
    deal.timeMs = timeMsOf(k);
    deal.price = priceOf(k);
    deal.volume = volumeUpTo(k + 1) - volumeUpTo(k);
    deal.openInterest = interestAfter(k);
    // The first deal is measured from interestBefore itself, so the changes add up to the minute's
    // whole move.
    deal.openInterestChange = deal.openInterest - (k == 0 ? in_.interestBefore : interestAfter(k - 1));
    const int64_t before = priceOf(k - 1);
    const uint64_t bits = dealBits(k);
    // A price rise means a buyer and a fall a seller; an unchanged price leaves it to a hash bit.
    deal.buyerInitiated = deal.price != before ? deal.price > before : ((bits >> 40) & 1) != 0;
    deal.spreadTicks = alternateSpread_ ? 1 + static_cast<int>((bits >> 41) & 1) : 1;
    return deal;
}

int MinutePlan::dealsBy(int64_t untilMs) const {
    if (untilMs >= in_.startMs + 60'000) return in_.count;
    // Deal k trades within [startMs + k*60000/count, startMs + (k+1)*60000/count): only
    // the deal around `untilMs` needs its exact time.
    int lo = 0;
    int hi = in_.count;
    // Finds the first deal later than untilMs, whose number is also the count of deals done; a
    // deal exactly at untilMs is included.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (timeMsOf(mid) <= untilMs) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

}  // namespace nuvela
