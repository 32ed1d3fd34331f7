// Dating the pushes of a page from its snapshot and its earlier pushes, and following the
// product's trading day.
#include "marketday/PushClock.h"

#include "foundation/PushStamp.h"
#include "marketday/WireClock.h"

#include <algorithm>

namespace nuvela {

namespace {

constexpr int kDatesAhead = 7;  // a week covers every weekend and the evening before

}  // namespace

void PushClock::reset() {
    snapshot_.reset();
    lastPush_.reset();
    tradingDay_.reset();
}

void PushClock::forgetTimes() {
    snapshot_.reset();
    lastPush_.reset();
}

void PushClock::setSessions(SessionLayout sessions) {
    sessions_ = std::move(sessions);
    reset();
}

bool PushClock::noteTradingDayOf(int64_t time) {
    // Without windows the sessions are not known: no day is taken for a new trading day.
    if (sessions_.empty()) return false;
    const int64_t day = sessions_.tradingDay(time);
    if (!tradingDay_) {
        tradingDay_ = day;
        return false;
    }
    if (day <= *tradingDay_) return false;
    tradingDay_ = day;
    return true;
}

bool PushClock::noteSnapshot(int64_t updateTime) {
    snapshot_ = updateTime;
    return noteTradingDayOf(updateTime);
}

bool PushClock::noteSnapshots(const std::vector<TCurrentHQ>& records, int64_t codeIndex, bool* newTradingDay) {
    bool found = false;
    bool newer = false;
    for (const TCurrentHQ& record : records) {
        if (record._currentHQ().CodeIndex != codeIndex) continue;
        newer = noteSnapshot(record._currentHQ().UpdateTime) || newer;
        found = true;
    }
    if (newTradingDay) *newTradingDay = newer;
    return found;
}

int64_t PushClock::reference() const {
    if (snapshot_ && lastPush_) return std::max(*snapshot_, *lastPush_);
    if (snapshot_) return *snapshot_;
    return lastPush_.value_or(0);
}

std::optional<PushClock::Stamp> PushClock::stampPush(int32_t hour, int32_t minute, int32_t second) {
    const std::optional<int64_t> time = stampAgainst(reference(), hour, minute, second, sessions_);
    if (!time) return std::nullopt;
    if (!lastPush_ || *time > *lastPush_) lastPush_ = time;
    return Stamp{*time, noteTradingDayOf(*time)};
}

std::optional<int64_t> PushClock::stamp(int32_t hour, int32_t minute, int32_t second) {
    const std::optional<Stamp> stamped = stampPush(hour, minute, second);
    return stamped ? std::optional<int64_t>(stamped->time) : std::nullopt;
}

std::optional<int64_t> PushClock::stampAgainst(int64_t reference, int32_t hour, int32_t minute, int32_t second,
                                               const SessionLayout& sessions) {
    // The midnight rule first, as the quote panels always read it.
    const std::optional<int64_t> plain = PushStamp::stamp(reference, hour, minute, second);
    if (!plain) return plain;
    // Then past the dates on which the product does not trade at that time (a weekend).
    int64_t time = *plain;
    for (int ahead = 0; ahead <= kDatesAhead; ++ahead, time += WireClock::kSecondsPerDay) {
        if (sessions.datesHold(time)) return time;
    }
    return plain;
}

}  // namespace nuvela
