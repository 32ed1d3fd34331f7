#pragma once
// Which items of a history series a request asks for. Items are numbered from 0, oldest
// first; begin..end is inclusive; 0 and 0 ask the whole series; a negative begin asks the
// newest items. The answer's offset is the index of its first item.
//
// How many newest items a negative begin gives is a server's choice, which the protocol
// leaves open: `end` of them, as asked, or, read inclusively as begin..end is, the items
// from the one `end` places before the newest: end + 1 of them. A range gives
// end - begin + 1 items either way.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace nuvela {

enum class HistoryCounting { AsAsked, Inclusive };
// "as-asked" or "inclusive", as the simulator's option and a failing test name it.
std::string_view nameOf(HistoryCounting counting);
std::optional<HistoryCounting> historyCountingNamed(std::string_view name);
std::ostream& operator<<(std::ostream& out, HistoryCounting counting);

struct HistoryRange {
    std::size_t offset = 0;
    std::size_t count = 0;

    static HistoryRange select(std::size_t seriesSize, int32_t beginIndex, int32_t endIndex,
                               HistoryCounting counting = HistoryCounting::AsAsked);
};

}  // namespace nuvela
