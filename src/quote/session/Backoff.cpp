/*
 * Doubles the last wait handed out, under the Timing current at each call; the first wait is
 * uncapped.
 */
#include "quote/session/Backoff.h"

#include <algorithm>

namespace nuvela {

Millis Backoff::next() {
    const Timing timing = Timing::current();
    const Millis wait = mLast ? std::min(*mLast * 2, timing.backoffMax) : timing.backoffInitial;
    mLast = wait;
    return wait;
}

void Backoff::reset() { mLast.reset(); }

}  // namespace nuvela
