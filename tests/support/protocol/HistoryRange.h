#pragma once
// Which items of a history series a request asks for, and which a server sends. Items are
// numbered from 0, oldest first; begin..end is inclusive; 0 and 0 ask the whole series; a
// negative begin asks the newest items. The answer's offset is the index of its first item.
//
// The protocol leaves open how a server counts (HistoryCounting):
//  - how many newest items a negative begin gives: `end` of them, as asked, or, read
//    inclusively as begin..end is, the items from the one `end` places before the newest:
//    end + 1 of them;
//  - how much of a range begin..end it sends: all of it; only its first N items (a cap
//    counted from the start of the range, as a query with "LIMIT N" keeps them; the newest
//    items a negative begin asks are then the newest N at most); or all but its end item
//    (the end counted exclusively: begin..end - 1). A server may do both.
// The whole series (0 and 0) is always sent whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

struct HistoryCounting {
    bool newestInclusive = false;
    std::optional<std::size_t> firstItemsOnly;  // a range's first N items at most
    bool endExclusive = false;

    static const HistoryCounting AsAsked;
    static const HistoryCounting Inclusive;
    static const HistoryCounting EndExclusive;
    static HistoryCounting firstItems(std::size_t count);
    // Every way the fakes count, a cap taken as `cap` items: as asked, inclusive, a range's
    // first `cap` items, its end left out, and both of the last two.
    static std::vector<HistoryCounting> everyWay(std::size_t cap);

    // "as-asked", "inclusive", "first-100", "end-exclusive", "first-100+end-exclusive": as
    // the simulator's option names it.
    std::string name() const;
    static std::optional<HistoryCounting> named(std::string_view name);
    // "AsAsked", "Inclusive", "First100", "EndExclusive", "First100EndExclusive": as a test's
    // name holds it.
    std::string caseName() const;
    bool operator==(const HistoryCounting&) const = default;
};

inline const HistoryCounting HistoryCounting::AsAsked{};
inline const HistoryCounting HistoryCounting::Inclusive{true, std::nullopt, false};
inline const HistoryCounting HistoryCounting::EndExclusive{false, std::nullopt, true};

std::string nameOf(const HistoryCounting& counting);
std::optional<HistoryCounting> historyCountingNamed(std::string_view name);
std::ostream& operator<<(std::ostream& out, const HistoryCounting& counting);

struct HistoryRange {
    std::size_t offset = 0;
    std::size_t count = 0;

    static HistoryRange select(std::size_t seriesSize, int32_t beginIndex, int32_t endIndex,
                               const HistoryCounting& counting = HistoryCounting::AsAsked);
    // The items of the series a request names, whatever a server sends of them: the newest
    // `end` for a negative begin, the whole series for 0 and 0, else begin..end.
    static HistoryRange asked(std::size_t seriesSize, int32_t beginIndex, int32_t endIndex);
};

}  // namespace nuvela
