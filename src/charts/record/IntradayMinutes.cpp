// The intraday chart's minute records laid onto the trading windows.
#include "charts/record/IntradayMinutes.h"

#include "marketday/DayMinutes.h"
#include "marketday/WireClock.h"
#include "platform/FloorDivision.h"

#include <algorithm>

namespace nuvela {

namespace {

constexpr int32_t kDay = WireClock::kMinutesPerDay;
// A window may run up to a day from an opening up to a day after the first one.
constexpr int32_t kOffsetSpan = 2 * kDay + 1;


int64_t minuteFloor(int64_t time) { return floorDiv(time, 60) * 60; }

}  // namespace

IntradayMinutes::IntradayMinutes(const SessionLayout& layout) { setLayout(layout); }

void IntradayMinutes::setLayout(const SessionLayout& layout) {
    layout_ = layout;
    slotOffsets_.clear();
    slotByOffset_.assign(kOffsetSpan, int16_t{-1});
    for (const SessionWindow& window : layout_.windows()) {
        for (int32_t offset = window.startOffset; offset <= window.stopOffset; ++offset) {
            if (static_cast<int32_t>(slotOffsets_.size()) >= kCapacity) break;
            // A window that opens where the one before closed shares that minute; windows
            // never run backwards.
            if (!slotOffsets_.empty() && offset <= slotOffsets_.back()) continue;
            if (offset >= kOffsetSpan) break;
            slotByOffset_[static_cast<std::size_t>(offset)] = static_cast<int16_t>(slotOffsets_.size());
            slotOffsets_.push_back(offset);
        }
    }
    basePrice_ = 0;
    clear();
}

void IntradayMinutes::clear() {
    count_ = 0;
    historyLoaded_ = false;
    sessionStart_.reset();
    tradingDay_.reset();
    shifts_.clear();
    extremes_ = {};
}

std::optional<int32_t> IntradayMinutes::slotOfOffset(int32_t offset) const {
    if (offset < 0 || offset >= static_cast<int32_t>(slotByOffset_.size())) return std::nullopt;
    const int16_t slot = slotByOffset_[static_cast<std::size_t>(offset)];
    if (slot < 0) return std::nullopt;
    return slot;
}

int32_t IntradayMinutes::wallMinuteOfSlot(int32_t slot) const {
    return (layout_.firstStartMinute() + offsetOfSlot(slot)) % kDay;
}

std::string IntradayMinutes::labelOfSlot(int32_t slot) const {
    const int32_t minute = wallMinuteOfSlot(slot);
    const int32_t hour = minute / 60;
    const int32_t minuteOfHour = minute % 60;
    return {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
            static_cast<char>('0' + minuteOfHour / 10), static_cast<char>('0' + minuteOfHour % 10)};
}

std::optional<int32_t> IntradayMinutes::slotAfterTradedMinutes(int32_t minutes) const {
    if (slotOffsets_.empty()) return std::nullopt;
    if (minutes <= 0) return 0;
    int32_t passed = 0;
    for (const SessionWindow& window : layout_.windows()) {
        if (minutes < passed + window.length()) {
            if (auto slot = slotOfOffset(window.startOffset + minutes - passed)) return slot;
            break;
        }
        passed += window.length();
    }
    return slotCount() - 1;
}

// The slot of a wire time. The first time placed on an empty day fixes the day: its trading
// day, and the start of the session that holds it (its minute less its offset from the
// first window's start). A later time counts only when it belongs to the same trading day;
// a gap of days inside it (Friday night, then Monday morning) is measured on the windows'
// clock, not by the days in between.
std::optional<int32_t> IntradayMinutes::slotOfTime(int64_t time) {
    const int64_t minute = minuteFloor(time);
    if (!sessionStart_) {
        const int32_t offset = layout_.offsetOf(time);
        const std::optional<int32_t> slot = slotOfOffset(offset);
        if (!slot) return std::nullopt;
        sessionStart_ = minute - int64_t{offset} * 60;
        tradingDay_ = layout_.tradingDay(time);
        shifts_.clear();
        return slot;
    }
    if (layout_.tradingDay(time) != tradingDay_) return std::nullopt;
    const int64_t offset = floorDiv(minute - *sessionStart_ - shiftAt(count_ - 1), 60);
    if (offset >= 0 && offset < kOffsetSpan) {
        if (const std::optional<int32_t> slot = slotOfOffset(static_cast<int32_t>(offset))) return slot;
    }
    return slotOfOffset(layout_.offsetOf(time));
}

// Seconds by which the slots from `slot` on lie later than the session's clock says: the
// days a trading day skips between its windows (a weekend between Friday night and Monday).
int64_t IntradayMinutes::shiftAt(int32_t slot) const {
    int64_t shift = 0;
    for (const auto& [from, seconds] : shifts_) {
        if (slot >= from) shift = seconds;
    }
    return shift;
}

// A record whose time lies days after its slot's time on the session's clock: the slots of
// its window (or from it, within the newest record's window) on are that much later.
void IntradayMinutes::noteShift(int32_t slot, int64_t time) {
    const int64_t gap = minuteFloor(time) - timeOfSlot(slot);
    if (gap == 0) return;
    int32_t from = slot;
    for (const SessionWindow& window : layout_.windows()) {
        const std::optional<int32_t> first = slotOfOffset(window.startOffset);
        if (first && *first <= slot && offsetOfSlot(slot) <= window.stopOffset && *first > count_ - 1) from = *first;
    }
    shifts_.emplace_back(from, shiftAt(slot) + gap);
}

int64_t IntradayMinutes::timeOfSlot(int32_t slot) const {
    return sessionStart_.value_or(0) + int64_t{offsetOfSlot(slot)} * 60 + shiftAt(slot);
}

IntradayMinutes::Placement IntradayMinutes::place(int32_t slot, _tAcceptMinHQ record) {
    const int32_t newest = count_ - 1;
    if (slot < newest) return Placement::Ignored;
    if (slot > newest) noteShift(slot, record.time);
    record.time = timeOfSlot(slot);
    // The day's volume never falls: a lower figure is raised to the minute before.
    const int32_t before = slot == newest ? newest - 1 : newest;
    if (before >= 0) record.acceptVol = std::max(record.acceptVol, buffer_[static_cast<std::size_t>(before)].acceptVol);
    if (slot == newest) {
        const _tAcceptMinHQ replaced = buffer_[static_cast<std::size_t>(slot)];
        buffer_[static_cast<std::size_t>(slot)] = record;
        // A value that made an extreme may have moved inwards: count afresh.
        const IntradayExtremes& old = extremes_;
        const auto movedIn = [](int64_t was, int64_t now, int64_t low, int64_t high) {
            return (was == low && now > was) || (was == high && now < was);
        };
        const bool pricedOut = replaced.newPrice != 0 &&
                               (record.newPrice == 0 || movedIn(replaced.newPrice, record.newPrice, old.minPrice, old.maxPrice));
        const bool heldOut = movedIn(replaced.holdVol, record.holdVol, old.minHoldVol, old.maxHoldVol);
        const bool volumeOut = record.acceptVol < replaced.acceptVol;
        if (pricedOut || heldOut || volumeOut) {
            recomputeExtremes();
        } else {
            widen(slot);
        }
        return Placement::Updated;
    }
    // The first record of the day stands for the session's minutes before it; later gaps
    // repeat the newest record.
    const _tAcceptMinHQ filler = count_ > 0 ? buffer_[static_cast<std::size_t>(newest)] : record;
    for (int32_t i = count_; i < slot; ++i) {
        _tAcceptMinHQ copy = filler;
        copy.time = timeOfSlot(i);
        copy.activeVol = 0;
        buffer_[static_cast<std::size_t>(i)] = copy;
        count_ = i + 1;
        widen(i);
    }
    buffer_[static_cast<std::size_t>(slot)] = record;
    count_ = slot + 1;
    widen(slot);
    return Placement::Appended;
}

int64_t IntradayMinutes::minuteVolume(int32_t i) const {
    if (i < 0 || i >= count_) return 0;
    const int64_t volume = buffer_[static_cast<std::size_t>(i)].acceptVol;
    return i == 0 ? volume : volume - buffer_[static_cast<std::size_t>(i - 1)].acceptVol;
}

void IntradayMinutes::widen(int32_t index) {
    const _tAcceptMinHQ& r = buffer_[static_cast<std::size_t>(index)];
    if (r.newPrice != 0) {
        if (!extremes_.hasPrice) {
            extremes_.minPrice = extremes_.maxPrice = r.newPrice;
            extremes_.hasPrice = true;
        } else {
            extremes_.minPrice = std::min(extremes_.minPrice, r.newPrice);
            extremes_.maxPrice = std::max(extremes_.maxPrice, r.newPrice);
        }
    }
    if (index == 0) {
        extremes_.minHoldVol = extremes_.maxHoldVol = r.holdVol;
    } else {
        extremes_.minHoldVol = std::min(extremes_.minHoldVol, r.holdVol);
        extremes_.maxHoldVol = std::max(extremes_.maxHoldVol, r.holdVol);
    }
    extremes_.maxMinuteVol = std::max(extremes_.maxMinuteVol, minuteVolume(index));
}

void IntradayMinutes::recomputeExtremes() {
    extremes_ = {};
    for (int32_t i = 0; i < count_; ++i) widen(i);
}

bool IntradayMinutes::loadHistory(std::span<const _tAcceptMinHQ> records, int32_t offset) {
    clear();
    if (records.empty()) return false;
    const DayMinutes day = DayMinutes::of(records, offset);
    if (day.referenceRecord()) basePrice_ = day.referenceRecord()->newPrice;
    historyLoaded_ = true;
    for (const _tAcceptMinHQ& record : day.minutes()) {
        if (const std::optional<int32_t> slot = slotOfTime(record.time)) place(*slot, record);
    }
    return true;
}

// A push in a window of a later trading day than the shown one.
bool IntradayMinutes::startsNextDay(int64_t time) const {
    return tradingDay_ && layout_.tradingDay(time) > *tradingDay_ && slotOfOffset(layout_.offsetOf(time));
}

IntradayMinutes::Placement IntradayMinutes::applyPush(int64_t time, const _tCurrentHQ& pushed) {
    if (!historyLoaded_) return Placement::Ignored;
    // What the push leaves out stays as the newest minute has it (average, bid and ask as
    // prices, not as differences to a price that moved); the first minute of a day without
    // one takes the pushed price for them.
    const _tAcceptMinHQ last = count_ > 0 ? buffer_[static_cast<std::size_t>(count_ - 1)] : _tAcceptMinHQ{};
    std::optional<int32_t> slot = slotOfTime(time);
    const bool newDay = !slot && startsNextDay(time);
    if (newDay) {
        clear();
        historyLoaded_ = true;
        if (last.newPrice != 0) basePrice_ = last.newPrice;  // the close of the day before
        slot = slotOfTime(time);
    }
    if (!slot) return Placement::Ignored;
    const auto either = [](int64_t value, int64_t otherwise) { return value != 0 ? value : otherwise; };
    const int64_t price = either(pushed.Last_Price, last.newPrice);
    const bool hasLast = last.newPrice != 0 && !newDay;
    const int64_t average = either(pushed.Account_Price, hasLast ? last.newPrice + last.avPriceDif : price);
    const int64_t bid = either(pushed.bspv[1].buyPrice, hasLast ? last.newPrice - last.buyPriceDif : price);
    const int64_t ask = either(pushed.bspv[1].sellPrice, hasLast ? last.newPrice + last.sellPriceDif : price);
    _tAcceptMinHQ record;
    record.time = time;
    record.acceptVol = either(pushed.Accept_Vol, last.acceptVol);
    record.holdVol = either(pushed.Hold_Vol, last.holdVol);
    record.newPrice = price;
    record.avPriceDif = average - price;
    record.buyPriceDif = price - bid;
    record.sellPriceDif = ask - price;
    if (newDay) {
        // The day's volume starts afresh: only what the push carries.
        record.acceptVol = pushed.Accept_Vol;
        place(*slot, record);
        return Placement::StartedDay;
    }
    return place(*slot, record);
}

}  // namespace nuvela
