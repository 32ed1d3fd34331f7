/*
 * Keeps one product's quote current from snapshots and pushes. A snapshot has to come first: it
 * supplies the product code and the values that pushes change, and until then pushes are ignored.
 * Both feed the same clock, which supplies the quote's time and detects a later trading day.
 */
#include "panels/record/PanelQuote.h"

#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuoteZipHQV3.h"

#include <algorithm>

namespace nuvela {

void PanelQuote::reset(SessionLayout sessions) {
    mQuote = TCurrentHQ();
    mHasQuote = false;
    mClock.setSessions(std::move(sessions));
}

bool PanelQuote::takeSnapshot(const std::vector<TCurrentHQ>& records, int64_t codeIndex, bool* newTradingDay) {
    bool matched = false;
    for (const TCurrentHQ& record : records) {
        if (record._currentHQ().CodeIndex != codeIndex) continue;
        // No early exit: of several records for the product the last one wins, and only that one
        // reaches the clock.
        mQuote = record;
        matched = true;
    }
    bool later = false;
    if (matched) {
        mHasQuote = true;
        later = mClock.noteSnapshot(mQuote._currentHQ().UpdateTime);
    }
    if (newTradingDay) *newTradingDay = later;
    return matched;
}

PanelQuote::PushOutcome PanelQuote::applyPush(const TQuoteZipHQV3& push) {
    PushOutcome outcome;
    if (!mHasQuote) return outcome;
    _tCurrentHQ quote = mQuote._currentHQ();
    // Changes are collected in a copy, and the stored quote is replaced once, after the time is
    // set.
    TCurrentHQ changed(quote);
    for (const TSingleHQV3& item : push._hqs()) {
        if (static_cast<int64_t>(item._codeIndex()) != quote.CodeIndex) continue;
        outcome.applied = true;
        if (item._hqType() == QuoteFieldId::kVolume) outcome.volumeChanged = true;
        changed.resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), push._hour(), push._minute(),
                                        push._second());
    }
    // Leaving before the clock is stamped keeps other products' pushes from moving this product's
    // time.
    if (!outcome.applied) return outcome;
    // A damaged time of day still brings its values; the quote keeps its time then.
    const std::optional<PushClock::Stamp> stamp = mClock.stampPush(push._hour(), push._minute(), push._second());
    quote = changed._currentHQ();
    quote.UpdateTime = stamp ? stamp->time : mClock.reference();
    outcome.newTradingDay = stamp && stamp->newTradingDay;
    mQuote.set_currentHQ(quote);
    return outcome;
}

}  // namespace nuvela
