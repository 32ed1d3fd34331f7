#include "panels/record/PanelQuote.h"

#include "panels/record/PushStamp.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuoteZipHQV3.h"

#include <algorithm>

namespace nuvela {

void PanelQuote::reset() {
    mQuote = TCurrentHQ();
    mHasQuote = false;
    mLastPushStamp = 0;
}

bool PanelQuote::takeSnapshot(const std::vector<TCurrentHQ>& records, int64_t codeIndex) {
    bool matched = false;
    for (const TCurrentHQ& record : records) {
        if (record._currentHQ().CodeIndex != codeIndex) continue;
        mQuote = record;
        matched = true;
    }
    if (matched) mHasQuote = true;
    return matched;
}

PanelQuote::PushOutcome PanelQuote::applyPush(const TQuoteZipHQV3& push) {
    PushOutcome outcome;
    if (!mHasQuote) return outcome;
    _tCurrentHQ quote = mQuote._currentHQ();
    const int64_t reference = std::max(quote.UpdateTime, mLastPushStamp);
    const int64_t stamp = PushStamp::stamp(reference, push._hour(), push._minute(), push._second()).value_or(reference);
    TCurrentHQ changed(quote);
    for (const TSingleHQV3& item : push._hqs()) {
        if (static_cast<int64_t>(item._codeIndex()) != quote.CodeIndex) continue;
        outcome.applied = true;
        if (item._hqType() == QuoteFieldId::kVolume) outcome.volumeChanged = true;
        changed.resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), push._hour(), push._minute(),
                                        push._second());
    }
    if (!outcome.applied) return outcome;
    quote = changed._currentHQ();
    quote.UpdateTime = stamp;
    mQuote.set_currentHQ(quote);
    mLastPushStamp = std::max(mLastPushStamp, stamp);
    return outcome;
}

}  // namespace nuvela
