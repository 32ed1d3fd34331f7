#pragma once
// The current quote a panel keeps of its product: a snapshot (or a whole quote pushed at a
// new trading day) replaces it; a push message changes its fields and dates it by the push
// clock, which also follows the product's trading day. Shared by the detail-quote panel and
// the day-tick pages so that both read pushes the same way. No Qt.
#include "charts/record/PushClock.h"
#include "charts/record/SessionLayout.h"
#include "quote/messages/TCurrentHQ.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class TQuoteZipHQV3;

class PanelQuote {
public:
    struct PushOutcome {
        bool applied = false;        // the message held a change of the product
        bool volumeChanged = false;  // one of them was the day's volume: a deal was made
        bool newTradingDay = false;  // the push began a later trading day
    };

    // Forgets the quote and the push clock (a product change) and takes the product's windows.
    void reset(SessionLayout sessions = {});
    bool hasQuote() const { return mHasQuote; }
    // One object for the panel's life, so a holder of the reference follows every change.
    const TCurrentHQ& quote() const { return mQuote; }

    // Takes the last record of the product `codeIndex`; false when there is none.
    // `newTradingDay` (when given) tells whether it named a later trading day.
    bool takeSnapshot(const std::vector<TCurrentHQ>& records, int64_t codeIndex, bool* newTradingDay = nullptr);
    // The trading day of the newest snapshot or push; none before the first.
    std::optional<int64_t> tradingDay() const { return mClock.tradingDay(); }
    // The newest wire time the quote knows (snapshot or push); 0 before the first.
    int64_t newestTime() const { return mClock.reference(); }
    // Applies every change of the product in the message, then dates the quote by the push
    // clock (a damaged time of day still brings its values; the clock stays). Nothing
    // before the first snapshot.
    PushOutcome applyPush(const TQuoteZipHQV3& push);

private:
    TCurrentHQ mQuote;
    bool mHasQuote = false;
    PushClock mClock;
};

}  // namespace nuvela
