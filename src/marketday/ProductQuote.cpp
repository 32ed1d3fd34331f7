// The product's quote, its push clock and its trading day, as one page's events leave them.
#include "marketday/ProductQuote.h"

#include "foundation/APUtils.h"
#include "foundation/ServerClock.h"
#include "marketday/WireClock.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/WireCode.h"
#include "quote/session/NetClient.h"

#include <algorithm>
#include <chrono>
#include <tuple>

namespace nuvela {

void ProductQuote::follow(int32_t productType, int64_t codeIndex, SessionLayout sessions) {
    if (mFollowing && productType == mProductType && wireCode(codeIndex) == wireCode(mCodeIndex)) return;
    mFollowing = true;
    mProductType = productType;
    mCodeIndex = codeIndex;
    mClock.setSessions(std::move(sessions));
    mQuote = TCurrentHQ();
    mHasQuote = false;
    mNewestSeen = 0;
    mAskedDay.reset();
}

void ProductQuote::restart() {
    mClock.forgetTimes();
    mQuote = TCurrentHQ();
    mHasQuote = false;
}

void ProductQuote::forget() {
    mFollowing = false;
    mProductType = 0;
    mCodeIndex = 0;
    mClock.setSessions({});
    mQuote = TCurrentHQ();
    mHasQuote = false;
    mNewestSeen = 0;
    mAskedDay.reset();
}

bool ProductQuote::ours(int64_t codeIndex) const { return mFollowing && wireCode(codeIndex) == wireCode(mCodeIndex); }

ProductQuote::Reading ProductQuote::take(const Vesk3Event& event) {
    if (!mFollowing) return {};
    const auto context = event.getContext();
    const auto request = context ? context->getRequest() : nullptr;
    if (!request || !NetClient::getInstance().mayConcernProductType(event, mProductType)) return {};
    if (const auto* snapshot = dynamic_cast<const TQuoteReqPriceTable*>(request.get())) {
        return takeSnapshots(snapshot->currentHQArray());
    }
    if (const auto* whole = dynamic_cast<const TQuotePriceTableRes*>(request.get())) return takeSnapshots(whole->_hqs());
    if (const auto* push = dynamic_cast<const TQuoteZipHQV3*>(request.get())) return takePush(*push);
    return {};
}

int64_t ProductQuote::tradingDayOf(int64_t time) const {
    const SessionLayout& sessions = mClock.sessions();
    return sessions.empty() ? WireClock::dayOf(time) : sessions.tradingDay(time);
}

bool ProductQuote::isStale(const _tCurrentHQ& snapshot) const {
    if (snapshot.UpdateTime <= 0) return false;
    // Read afresh: of a trading day before the one the product already reached, it is the
    // late answer of a request made before. One of the same day is taken: a server whose
    // quote time lags its pushes must not leave the page without a quote.
    if (!mHasQuote) {
        const std::optional<int64_t> reached = mClock.tradingDay();
        return reached && tradingDayOf(snapshot.UpdateTime) < *reached;
    }
    const _tCurrentHQ& held = mQuote._currentHQ();
    const auto dayOf = [this](int64_t time) { return tradingDayOf(time); };
    if (held.UpdateTime <= 0) return false;
    const int64_t snapshotDay = dayOf(snapshot.UpdateTime);
    const int64_t heldDay = dayOf(held.UpdateTime);
    if (snapshotDay != heldDay) return snapshotDay < heldDay;
    return std::tie(snapshot.UpdateTime, snapshot.Accept_Vol) < std::tie(held.UpdateTime, held.Accept_Vol);
}

void ProductQuote::replaceQuote(const _tCurrentHQ& snapshot) {
    if (!isStale(snapshot)) {
        mQuote.set_currentHQ(snapshot);
        return;
    }
    _tCurrentHQ kept = mQuote._currentHQ();
    // Of a trading day before the quote's: nothing of it is today's.
    if (tradingDayOf(snapshot.UpdateTime) != tradingDayOf(kept.UpdateTime)) return;
    // Taken before the pushes that moved the quote: only the figures of the day's start.
    kept.Fore_Close_Price = snapshot.Fore_Close_Price;
    kept.LastCloseHold = snapshot.LastCloseHold;
    if (snapshot.Open_Price != 0) kept.Open_Price = snapshot.Open_Price;
    mQuote.set_currentHQ(kept);
}

ProductQuote::Reading ProductQuote::takeSnapshots(const std::vector<TCurrentHQ>& records) {
    Reading reading;
    for (const TCurrentHQ& record : records) {
        const _tCurrentHQ& snapshot = record._currentHQ();
        if (!ours(snapshot.CodeIndex)) continue;
        const bool stale = isStale(snapshot);
        if (stale && !mHasQuote) continue;
        reading.kind = Reading::Kind::Snapshot;
        const bool firstDay = !mClock.tradingDay().has_value();
        replaceQuote(snapshot);
        mHasQuote = true;
        // A quote without a time dates nothing; an older one moves no clock.
        if (snapshot.UpdateTime > 0 && !stale) {
            const bool later = mClock.noteSnapshot(snapshot.UpdateTime);
            const bool laterThanAsked = firstDay && mAskedDay && mClock.tradingDay() && *mClock.tradingDay() > *mAskedDay;
            reading.newTradingDay = later || laterThanAsked || reading.newTradingDay;
        }
    }
    mNewestSeen = std::max(mNewestSeen, newestTime());
    return reading;
}

ProductQuote::Reading ProductQuote::takePush(const TQuoteZipHQV3& push) {
    Reading reading;
    if (!mHasQuote) return reading;  // nothing to date it against
    TCurrentHQ changed(mQuote);
    TCurrentHQ pushed;
    bool any = false;
    bool money = false;
    for (const TSingleHQV3& item : push._hqs()) {
        if (!ours(item._codeIndex())) continue;
        any = true;
        if (item._hqType() == QuoteFieldId::kVolume) reading.volumeChanged = true;
        if (item._hqType() == QuoteFieldId::kTurnover) money = true;
        changed.resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), push._hour(), push._minute(), push._second());
        pushed.resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), push._hour(), push._minute(), push._second());
    }
    if (!any) return reading;
    reading.kind = Reading::Kind::Push;
    reading.before = mQuote._currentHQ();
    reading.pushed = pushed._currentHQ();
    _tCurrentHQ quote = changed._currentHQ();
    // A damaged time of day still brings its values; the quote keeps its time then.
    const std::optional<PushClock::Stamp> stamp = mClock.stampPush(push._hour(), push._minute(), push._second());
    if (stamp && stamp->newTradingDay) {
        // The day's totals count from nothing: none of the day before's is in this day.
        reading.newTradingDay = true;
        reading.before.Accept_Vol = 0;
        reading.before.Accept_Money = 0;
        if (!reading.volumeChanged) quote.Accept_Vol = 0;
        if (!money) quote.Accept_Money = 0;
        // The day before's open and range are not this day's: until pushed or asked, none.
        quote.Open_Price = reading.pushed.Open_Price;
        quote.High_Price = reading.pushed.High_Price;
        quote.Low_Price = reading.pushed.Low_Price;
    }
    reading.time = stamp ? std::optional<int64_t>(stamp->time) : std::nullopt;
    quote.UpdateTime = stamp ? stamp->time : reading.before.UpdateTime;
    reading.pushed.UpdateTime = quote.UpdateTime;
    mQuote.set_currentHQ(quote);
    mNewestSeen = std::max(mNewestSeen, newestTime());
    return reading;
}

void ProductQuote::anchor(int64_t wireTime) {
    if (wireTime <= 0 || mClock.reference() > 0) return;
    mClock.noteSnapshot(wireTime);
    mNewestSeen = std::max(mNewestSeen, wireTime);
}

void ProductQuote::noteAsked(const TDateTime& asked) {
    // Back onto the wire clock (UTC+8, seconds from 1900) the way asOf() left it.
    const int64_t unixSeconds =
        std::chrono::floor<std::chrono::seconds>(asked.getNSDate().time_since_epoch()).count();
    const int64_t wireTime =
        unixSeconds + int64_t{APUtils::kReferenceZoneHours} * 3600 + APUtils::kSecondsFrom1900To1970;
    if (wireTime > 0 && !mClock.sessions().empty()) mAskedDay = tradingDayOf(wireTime);
}

TDateTime ProductQuote::asOf(int64_t newestWireTime) {
    ServerClock::Date date = ServerClock::getInstance().now();
    if (newestWireTime > APUtils::kSecondsFrom1900To1970) {
        date = std::max(date, APUtils::timeIntervalSince1900ToDate(1, static_cast<double>(newestWireTime), 0));
    }
    TDateTime day;
    day.setNSDate(date);
    return day;
}

}  // namespace nuvela
