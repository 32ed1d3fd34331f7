#include "sim/DayReplay.h"

#include "sim/ProductModel.h"
#include "sim/TradingCalendar.h"

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

constexpr uint64_t kPriceStream = 10;
constexpr uint64_t kInterestStream = 11;
constexpr uint64_t kCountStream = 12;
constexpr uint64_t kShapeStream = 13;
constexpr uint64_t kDealStream = 14;
constexpr uint64_t kVolumeStream = 15;

}  // namespace

DayReplay::DayReplay(const ProductModel& model, int64_t tradingDay) : model_(&model) {
    minutesPerDay_ = model.sessions().minutesPerDay();
    const int64_t previousDay = TradingCalendar::previousTradingDay(tradingDay);
    close_ = model.closeOfDay(tradingDay);
    interestClose_ = model.openInterestAtClose(tradingDay);
    state_.tradingDay = tradingDay;
    state_.previousClose = model.closeOfDay(previousDay);
    state_.previousOpenInterest = model.openInterestAtClose(previousDay);
    state_.openInterest = state_.previousOpenInterest;
    priceBridge_ = static_cast<double>(model.openOfDay(tradingDay));
    interestBridge_ = static_cast<double>(state_.previousOpenInterest);
}

bool DayReplay::finished() const { return minute_ >= minutesPerDay_; }

void DayReplay::playUntil(int64_t untilMs, DayVisitor* visitor) {
    while (minute_ < minutesPerDay_) {
        if (!minuteOpen_) {
            const int64_t startMs = model_->sessions().minuteStart(state_.tradingDay, minute_) * 1000;
            if (untilMs < startMs) return;
            beginMinute();
        }
        while (nextDeal_ < deals_.size() && deals_[nextDeal_].timeMs <= untilMs) {
            const SimDeal& deal = deals_[nextDeal_++];
            state_.apply(deal);
            if (minuteStats_.dealCount == 0) {
                minuteStats_.open = minuteStats_.high = minuteStats_.low = deal.price;
            } else {
                minuteStats_.high = std::max(minuteStats_.high, deal.price);
                minuteStats_.low = std::min(minuteStats_.low, deal.price);
            }
            minuteStats_.close = deal.price;
            minuteStats_.volume += deal.volume;
            ++minuteStats_.dealCount;
            if (visitor) visitor->onDeal(deal, state_);
        }
        if (nextDeal_ < deals_.size() || untilMs < minuteEndMs_) return;
        endMinute(visitor);
    }
}

MinuteStats DayReplay::currentMinute() const {
    MinuteStats stats = minuteStats_;
    if (stats.dealCount == 0) stats.open = stats.high = stats.low = stats.close = state_.last;
    return stats;
}

void DayReplay::beginMinute() {
    const int64_t startSeconds = model_->sessions().minuteStart(state_.tradingDay, minute_);
    minuteStats_ = MinuteStats{};
    minuteStats_.index = minute_;
    minuteStats_.startSeconds = startSeconds;
    minuteStats_.moneyRawAtStart = state_.moneyRaw;
    minuteEndMs_ = (startSeconds + 60) * 1000;
    generateDeals(minute_, startSeconds * 1000);
    nextDeal_ = 0;
    minuteOpen_ = true;
}

void DayReplay::endMinute(DayVisitor* visitor) {
    const MinuteStats stats = currentMinute();
    minuteOpen_ = false;
    deals_.clear();
    ++minute_;
    if (visitor) visitor->onMinuteEnd(stats, state_);
}

int DayReplay::dealCount(int index) const {
    const SeededHash& hash = model_->hash();
    const uint64_t bits = hash.bits({model_->definition().key(), kCountStream, uint64_t(state_.tradingDay), uint64_t(index)});
    const double intensity = model_->dealIntensity(index) * (0.5 + SeededHash::unit(bits));
    int count = static_cast<int>(std::floor(intensity + SeededHash::unit(SeededHash::mix(bits))));
    count = std::clamp(count, 0, kSlotsPerMinute);
    // The day opens and closes with a deal: the open and the close are real prices.
    if ((index == 0 || index == minutesPerDay_ - 1) && count == 0) count = 1;
    return count;
}

int64_t DayReplay::nextPriceTarget(int index) {
    const int remaining = minutesPerDay_ - index;
    if (remaining <= 1) return close_;
    const double z = model_->hash().normal({model_->definition().key(), kPriceStream, uint64_t(state_.tradingDay), uint64_t(index)});
    const double pull = (static_cast<double>(close_) - priceBridge_) / remaining;
    priceBridge_ += pull + model_->minuteVolatility() * std::sqrt((remaining - 1.0) / remaining) * z;
    return model_->roundToTick(priceBridge_);
}

int64_t DayReplay::nextInterestTarget(int index) {
    if (interestClose_ <= 0) return 0;
    const int remaining = minutesPerDay_ - index;
    if (remaining <= 1) return interestClose_;
    const double z = model_->hash().normal({model_->definition().key(), kInterestStream, uint64_t(state_.tradingDay), uint64_t(index)});
    const double sigma = std::max(1.0, static_cast<double>(interestClose_) * 0.002);
    interestBridge_ += (static_cast<double>(interestClose_) - interestBridge_) / remaining +
                       sigma * std::sqrt((remaining - 1.0) / remaining) * z;
    return std::max<int64_t>(1, std::llround(interestBridge_));
}

void DayReplay::generateDeals(int index, int64_t startMs) {
    deals_.clear();
    const int64_t priceTarget = nextPriceTarget(index);
    const int64_t interestTarget = nextInterestTarget(index);
    const int count = dealCount(index);
    if (count == 0) return;
    deals_.resize(static_cast<std::size_t>(count));
    const SeededHash& hash = model_->hash();
    const uint64_t key = model_->definition().key();
    for (int k = 0; k < count; ++k) {
        // Deal k trades in its own share of the minute's slots; the day opens on slot 0.
        const int first = k * kSlotsPerMinute / count;
        const int last = (k + 1) * kSlotsPerMinute / count - 1;
        const uint64_t bits = hash.bits({key, kDealStream, uint64_t(state_.tradingDay), uint64_t(index), uint64_t(k)});
        const int slot = (index == 0 && k == 0) ? 0 : first + static_cast<int>(bits % uint64_t(last - first + 1));
        deals_[static_cast<std::size_t>(k)].timeMs = startMs + slot * kSlotMs;
    }
    placePrices(index, count, priceTarget);
    placeVolumes(index, count, interestTarget);
}

void DayReplay::placePrices(int index, int count, int64_t target) {
    const ProductDefinition& definition = model_->definition();
    const int64_t tick = definition.tick;
    const SeededHash& hash = model_->hash();
    const uint64_t shape = hash.bits({definition.key(), kShapeStream, uint64_t(state_.tradingDay), uint64_t(index)});
    const int64_t previous = state_.dealCount > 0 ? state_.last : state_.previousClose;
    const int64_t dayOpen = model_->openOfDay(state_.tradingDay);

    int64_t open = 0;
    int64_t close = index == minutesPerDay_ - 1 ? close_ : target;
    if (index == 0) {
        open = dayOpen;
        if (count == 1 && minutesPerDay_ > 1) close = dayOpen;
    } else {
        open = std::max(tick, previous + (static_cast<int64_t>(shape % 3) - 1) * tick);
        if (count == 1) open = close;
    }
    // The minute's extremes: a tick or two beyond its open and close.
    const int64_t reach = std::max<int64_t>(1, std::llround(0.5 * model_->minuteVolatility() / static_cast<double>(tick)));
    int64_t highExtra = count >= 3 ? static_cast<int64_t>((shape >> 8) % uint64_t(reach + 1)) : 0;
    int64_t lowExtra = count >= 3 ? static_cast<int64_t>((shape >> 16) % uint64_t(reach + 1)) : 0;
    const bool highFirst = ((shape >> 24) & 1) != 0;
    if (count == 3) (highFirst ? lowExtra : highExtra) = 0;  // one interior deal: one extreme
    const int64_t high = std::max(open, close) + highExtra * tick;
    const int64_t low = std::max(tick, std::min(open, close) - lowExtra * tick);

    // Anchors: open, the two extremes, close; the deals between follow straight lines
    // with a tick of jitter, never leaving [low, high].
    struct Anchor { int position; int64_t price; };
    Anchor anchors[4] = {{0, open}};
    std::size_t anchorCount = 1;
    if (count >= 3) {
        const int interior = count - 2;
        int first = 1 + static_cast<int>((shape >> 32) % uint64_t(interior));
        int second = 1 + static_cast<int>((shape >> 40) % uint64_t(interior));
        if (first > second) std::swap(first, second);
        if (first == second && count > 3) second = first == count - 2 ? first : first + 1;
        if (first == second && count > 3) first = second - 1;
        anchors[anchorCount++] = {first, highFirst ? high : low};
        if (second != first) anchors[anchorCount++] = {second, highFirst ? low : high};
    }
    if (count >= 2) anchors[anchorCount++] = {count - 1, close};

    std::size_t segment = 0;
    int64_t before = previous;
    for (int k = 0; k < count; ++k) {
        while (segment + 1 < anchorCount && anchors[segment + 1].position <= k) ++segment;
        SimDeal& deal = deals_[static_cast<std::size_t>(k)];
        if (anchors[segment].position == k) {
            deal.price = anchors[segment].price;
        } else {
            const Anchor& from = anchors[segment];
            const Anchor& to = anchors[segment + 1];
            const double share = double(k - from.position) / double(to.position - from.position);
            const double ticks = (static_cast<double>(to.price - from.price) * share) / static_cast<double>(tick);
            const uint64_t bits = hash.bits({definition.key(), kDealStream + 100, uint64_t(state_.tradingDay), uint64_t(index), uint64_t(k)});
            const int64_t jitter = static_cast<int64_t>(bits % 3) - 1;
            deal.price = std::clamp<int64_t>(from.price + (std::llround(ticks) + jitter) * tick, low, high);
        }
        deal.buyerInitiated = deal.price != before ? deal.price > before : ((shape >> (48 + k % 16)) & 1) != 0;
        deal.spreadTicks = definition.dealsPerMinute >= 10.0 ? 1 : 1 + static_cast<int>((shape >> (k % 48)) & 1);
        before = deal.price;
    }
}

void DayReplay::placeVolumes(int index, int count, int64_t interestTarget) {
    const ProductDefinition& definition = model_->definition();
    const uint64_t bits = model_->hash().bits({definition.key(), kVolumeStream, uint64_t(state_.tradingDay), uint64_t(index)});
    const double size = static_cast<double>(count) * model_->meanLot() * (0.4 + 1.2 * SeededHash::unit(bits));
    const int64_t total = std::max<int64_t>(count, std::llround(size));
    const int64_t extra = total - count;
    // cumulative(k) = k + floor(extra * (k + r_k) / (count + 1)): rises by at least one per
    // deal and reaches `total` with the last, each deal's share found in constant time.
    auto cumulative = [&](int k) -> int64_t {
        if (k <= 0) return 0;
        if (k >= count) return total;
        const double r = SeededHash::unit(SeededHash::mix(bits + static_cast<uint64_t>(k)));
        return k + static_cast<int64_t>(std::floor(static_cast<double>(extra) * (k + r) / (count + 1)));
    };
    const int64_t interestStart = state_.openInterest;
    const int64_t interestMove = interestTarget > 0 ? interestTarget - interestStart : 0;
    int64_t interestBefore = interestStart;
    int64_t done = 0;
    for (int k = 0; k < count; ++k) {
        SimDeal& deal = deals_[static_cast<std::size_t>(k)];
        const int64_t upTo = cumulative(k + 1);
        deal.volume = upTo - done;
        done = upTo;
        int64_t interest = interestStart;
        if (interestTarget > 0) {
            interest += TradingCalendar::floorDiv(interestMove * upTo, total);
            if (k + 1 < count) interest += static_cast<int64_t>((bits >> (k % 60)) & 1) - static_cast<int64_t>((bits >> ((k + 7) % 60)) & 1);
            interest = std::max<int64_t>(1, interest);
        }
        deal.openInterest = interest;
        deal.openInterestChange = interest - interestBefore;
        interestBefore = interest;
    }
}

}  // namespace nuvela
