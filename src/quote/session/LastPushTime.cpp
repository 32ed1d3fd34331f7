/*
 * Reduces three kinds of push to one running maximum in wire seconds. A time of day is first dated
 * against that maximum, while dated times are checked for plausibility and then compared with it.
 * When nothing has been noted, readers get the exchange's present time instead.
 */
#include "quote/session/LastPushTime.h"

#include "foundation/APUtils.h"
#include "foundation/PushStamp.h"
#include "foundation/ServerClock.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/TServerSyncTime.h"

#include <algorithm>
#include <chrono>

namespace nuvela {

namespace {

// Shifts Unix seconds to the 1900 epoch and then to the reference zone's wall clock, so the Unix
// epoch itself maps to exactly this constant.
constexpr int64_t kWireOffsetSeconds = APUtils::kSecondsFrom1900To1970 + int64_t{APUtils::kReferenceZoneHours} * 3600;

int64_t wireSecondsOf(std::chrono::system_clock::time_point instant) {
    // floor rounds towards the past on both sides of the epoch: half a second before it gives -1,
    // where a plain cast would give 0.
    return std::chrono::floor<std::chrono::seconds>(instant.time_since_epoch()).count() + kWireOffsetSeconds;
}

// Rejects zero and other small values that an unset time field would give.
bool usable(int64_t wireSeconds) { return wireSeconds >= APUtils::kSecondsFrom1900To1970; }

}  // namespace

int64_t LastPushTime::serverClockWireSeconds() { return wireSecondsOf(ServerClock::getInstance().now()); }

int64_t LastPushTime::exchangeNowWireSeconds() {
    const int64_t server = serverClockWireSeconds();
    return usable(server) ? server : wireSecondsOf(std::chrono::system_clock::now());
}

void LastPushTime::note(const Vesk3Request& message) {
    if (const auto* fields = dynamic_cast<const TQuoteZipHQV3*>(&message)) {
        noteTimeOfDay(fields->_hour(), fields->_minute(), fields->_second());
    } else if (const auto* quotes = dynamic_cast<const TQuotePriceTableRes*>(&message)) {
        int64_t latest = 0;
        // One message can hold several quotes, and the newest counts; an empty list leaves 0 and
        // notes nothing.
        for (const TCurrentHQ& quote : quotes->_hqs()) latest = std::max(latest, quote._currentHQ().UpdateTime);
        if (latest > 0) noteWireTime(latest);
    } else if (const auto* clock = dynamic_cast<const TServerSyncTime*>(&message)) {
        if (clock->_time()) noteWireTime(wireSecondsOf(clock->_time()->getNSDate()));
    }
}

void LastPushTime::noteTimeOfDay(int hour, int minute, int second) {
    std::lock_guard<std::mutex> lock(mMutex);
    // The lock spans reading the reference and storing the result, so another note cannot move
    // mLast between the two.
    const int64_t reference = mLast.value_or(exchangeNowWireSeconds());
    const std::optional<int64_t> stamped = PushStamp::stamp(reference, hour, minute, second);
    if (!stamped) return;
    // A push that arrives late cannot pull the time back: with T held, T - 5 leaves T.
    mLast = mLast ? std::max(*mLast, *stamped) : *stamped;
}

void LastPushTime::noteWireTime(int64_t wireSeconds) {
    if (!usable(wireSeconds)) return;
    std::lock_guard<std::mutex> lock(mMutex);
    mLast = mLast ? std::max(*mLast, wireSeconds) : wireSeconds;
}

std::optional<int64_t> LastPushTime::wireSeconds() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLast;
}

// Takes no lock itself, since wireSeconds() locks the same non-recursive mutex.
int64_t LastPushTime::pricesFrozenAt() const { return wireSeconds().value_or(exchangeNowWireSeconds()); }

void LastPushTime::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mLast.reset();
}

}  // namespace nuvela
