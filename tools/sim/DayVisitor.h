#pragma once
// What a day's replay tells as it plays (DayReplay::playUntil).
#include "sim/DayState.h"
#include "sim/MinuteStats.h"
#include "sim/SimDeal.h"

namespace nuvela {

// Told about the deals (when it wants them) and every finished minute, in time order.
class DayVisitor {
public:
    virtual ~DayVisitor() = default;
    virtual bool wantsDeals() const { return false; }
    virtual void onDeal(const SimDeal& deal, const DayState& state) { (void)deal, (void)state; }
    virtual void onMinuteEnd(const MinuteStats& minute, const DayState& state) { (void)minute, (void)state; }
};

}  // namespace nuvela
