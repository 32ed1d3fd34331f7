/*
 * Tells an answer of an earlier trading day by its newest traded record, and keeps the state that
 * decides when to ask again. asked() clears both flags as a request leaves, and pushed() notes
 * each push. answeredDayBefore() then either has the day asked at once or opens a numbered wait,
 * which ends with a push, a new request or the page's timer.
 */
#include "marketday/DayNotBegun.h"

#include "quote/messages/TQuoteHisV3.h"

#include <optional>
#include <vector>

namespace nuvela {

namespace {

// The newest time at which a record carries day volume; none when none does.
template <class Record>
std::optional<int64_t> newestTraded(const std::vector<Record>& records) {
    std::optional<int64_t> newest;
    for (const Record& record : records) {
        const auto& data = record._data();
        if (data.acceptVol > 0 && (!newest || data.time > *newest)) newest = data.time;
    }
    return newest;
}

}  // namespace

bool DayNotBegun::isDayBefore(const ProductQuote& quote, const TQuoteHisV3& answer) {
    if (!answer.isSuccess() || answer._resp_resCode() != 0) return false;
    std::optional<int64_t> traded;
    if (answer._resp_hisKind() == TQuoteHisV3::kKindDeals) traded = newestTraded(answer._resp_deals());
    if (answer._resp_hisKind() == TQuoteHisV3::kKindMinutes) traded = newestTraded(answer._resp_minutes());
    const std::optional<int64_t> reached = quote.tradingDay();
    if (!traded || !reached || quote.sessions().empty()) return false;
    return quote.sessions().tradingDay(*traded) < *reached;
}

void DayNotBegun::asked() {
    mPushSinceAsked = false;
    // The wait number is not reset, or an old timer could match a new wait.
    mWaiting = false;
}

bool DayNotBegun::answeredDayBefore() {
    if (mPushSinceAsked) return true;
    mWaiting = true;
    ++mWaitNumber;
    return false;
}

bool DayNotBegun::waitedLongEnough(int number) {
    // A timer started for wait 1 that fires during wait 2 is ignored.
    if (!mWaiting || number != mWaitNumber) return false;
    mWaiting = false;
    return true;
}

bool DayNotBegun::pushed() {
    mPushSinceAsked = true;
    if (!mWaiting) return false;
    mWaiting = false;
    return true;
}

}  // namespace nuvela
