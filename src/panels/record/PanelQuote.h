#pragma once
// The current quote a panel keeps of its product: a snapshot (or a whole quote pushed at a
// new trading day) replaces it; a push message changes its fields and dates it by the push
// clock. Shared by the detail-quote panel and the day-tick pages so that both read pushes
// the same way. No Qt.
#include "quote/messages/TCurrentHQ.h"

#include <cstdint>
#include <vector>

namespace nuvela {

class TQuoteZipHQV3;

class PanelQuote {
public:
    struct PushOutcome {
        bool applied = false;        // the message held a change of the product
        bool volumeChanged = false;  // one of them was the day's volume: a deal was made
    };

    // Forgets the quote and the push clock (a product change).
    void reset();
    bool hasQuote() const { return mHasQuote; }
    // One object for the panel's life, so a holder of the reference follows every change.
    const TCurrentHQ& quote() const { return mQuote; }

    // Takes the last record of the product `codeIndex`; false when there is none.
    bool takeSnapshot(const std::vector<TCurrentHQ>& records, int64_t codeIndex);
    // Applies every change of the product in the message, then dates the quote by the push
    // clock (a damaged time of day still brings its values; the clock stays). Nothing
    // before the first snapshot.
    PushOutcome applyPush(const TQuoteZipHQV3& push);

private:
    TCurrentHQ mQuote;
    bool mHasQuote = false;
    int64_t mLastPushStamp = 0;
};

}  // namespace nuvela
