#pragma once
// The waits between reconnection logons: Timing::backoffInitial first, doubling after
// every failed logon up to Timing::backoffMax, back to the start after a good one.
#include "platform/Timing.h"

#include <optional>

namespace nuvela {

class Backoff {
public:
    Millis next();  // the wait before the next logon
    void reset();

private:
    std::optional<Millis> mLast;
};

}  // namespace nuvela
