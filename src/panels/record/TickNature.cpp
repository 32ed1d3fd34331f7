#include "panels/record/TickNature.h"

#include "platform/StringsTable.h"

#include <string_view>

namespace nuvela {

namespace {

int64_t magnitude(int64_t value) { return value < 0 ? -value : value; }

// A deal nearer the bid, or one with no bid at all (the distance to the bid is then the
// whole price), is a short's; one nearer the ask a long's; one in the middle both sides'.
const char* sideOf(const _tAcceptDailyHQ& tick) {
    if (tick.buyPriceDif < tick.sellPriceDif) return TickNature::kShort;
    if (tick.newPrice == magnitude(tick.buyPriceDif)) return TickNature::kShort;
    if (tick.buyPriceDif > tick.sellPriceDif) return TickNature::kLong;
    return TickNature::kEach;
}

}  // namespace

TickNature TickNature::of(const _tAcceptDailyHQ& tick, int64_t volume, int64_t holdChange) {
    const char* side = sideOf(tick);
    // A deal whose whole volume opened (or closed) positions had both sides opening (or
    // closing), whichever side drove it.
    if (holdChange > 0) return {holdChange == volume ? kEach : side, kOpen};
    if (holdChange < 0) return {magnitude(holdChange) == volume ? kEach : side, kOffset};
    return {side, kChange};
}

std::string TickNature::text() const { return StringsTable::localized(side, side) + StringsTable::localized(kind, kind); }

bool TickNature::operator==(const TickNature& other) const {
    return std::string_view(side) == other.side && std::string_view(kind) == other.kind;
}

}  // namespace nuvela
