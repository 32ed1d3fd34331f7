/*
 * Sorts each quote event by the dynamic type of its request and feeds it to one PushClock, which
 * holds the trading day that the answer is judged by. follow() has to come first, since without a
 * followed product every event is answered with false. Both snapshot kinds report a later day
 * through a flag, while a push reports it through the stamp it gets.
 */
#include "charts/record/TradingDayWatch.h"

#include "foundation/APUtils.h"
#include "foundation/ServerClock.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/session/NetClient.h"

#include <algorithm>

namespace nuvela {

namespace {

// Pushes carry the low 16 bits of a code index.
int64_t wireCode(int64_t codeIndex) { return codeIndex & 0xFFFF; }

}  // namespace

void TradingDayWatch::follow(int32_t productType, int64_t codeIndex, const SessionLayout& sessions) {
    // Sessions passed again for the same product are ignored; they take effect only after forget()
    // or a change of product.
    if (mFollowing && productType == mProductType && codeIndex == mCodeIndex) return;
    mFollowing = true;
    mProductType = productType;
    mCodeIndex = codeIndex;
    mClock.setSessions(sessions);
}

void TradingDayWatch::forget() {
    mFollowing = false;
    mClock.setSessions({});
}

bool TradingDayWatch::beginsTradingDay(const Vesk3Event& event) {
    if (!mFollowing) return false;
    const auto context = event.getContext();
    const auto request = context ? context->getRequest() : nullptr;
    if (!request || !NetClient::getInstance().mayConcernProductType(event, mProductType)) return false;
    bool later = false;
    if (const auto* snapshot = dynamic_cast<const TQuoteReqPriceTable*>(request.get())) {
        mClock.noteSnapshots(snapshot->currentHQArray(), mCodeIndex, &later);
    } else if (const auto* whole = dynamic_cast<const TQuotePriceTableRes*>(request.get())) {
        mClock.noteSnapshots(whole->_hqs(), mCodeIndex, &later);
    } else if (const auto* push = dynamic_cast<const TQuoteZipHQV3*>(request.get())) {
        // Pushes are dated against a snapshot: before one, there is no day to leave.
        if (!mClock.hasSnapshot()) return false;
        // Both sides are masked, so a product code of 65541 matches an item carrying 5 (65541 &
        // 0xFFFF is 5).
        const bool ours = std::any_of(push->_hqs().begin(), push->_hqs().end(), [this](const TSingleHQV3& item) {
            return wireCode(item._codeIndex()) == wireCode(mCodeIndex);
        });
        if (!ours) return false;
        const std::optional<PushClock::Stamp> stamp = mClock.stampPush(push->_hour(), push->_minute(), push->_second());
        later = stamp && stamp->newTradingDay;
    }
    return later;
}

TDateTime TradingDayWatch::asOf(int64_t newestWireTime) {
    ServerClock::Date date = ServerClock::getInstance().now();
    // A time at or before 1970, such as 0, is no usable quote time, and the server clock then
    // decides alone.
    if (newestWireTime > APUtils::kSecondsFrom1900To1970) {
        date = std::max(date, APUtils::timeIntervalSince1900ToDate(1, static_cast<double>(newestWireTime), 0));
    }
    TDateTime day;
    day.setNSDate(date);
    return day;
}

}  // namespace nuvela
