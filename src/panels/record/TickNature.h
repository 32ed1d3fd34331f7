#pragma once
// What a deal did to the market: which side drove it (the side) and what it did to the open
// interest (the kind). Both are keys of the strings table; the cell shows side then kind.
#include "quote/messages/TAcceptDailyHQ.h"

#include <cstdint>
#include <string>

namespace nuvela {

struct TickNature {
    static constexpr const char* kShort = "emptyTou";   // the bid side (shorts)
    static constexpr const char* kLong = "moreTou";     // the ask side (longs)
    static constexpr const char* kEach = "eachother";   // both sides alike
    static constexpr const char* kOpen = "titleTypeOpen";
    static constexpr const char* kOffset = "titleTypeOffset";
    static constexpr const char* kChange = "changeTo";

    const char* side = kEach;
    const char* kind = kChange;

    // The nature of a deal of `volume` that moved the open interest by `holdChange`.
    static TickNature of(const _tAcceptDailyHQ& tick, int64_t volume, int64_t holdChange);
    // The two keys looked up in the strings table and joined.
    std::string text() const;

    bool operator==(const TickNature& other) const;
};

}  // namespace nuvela
