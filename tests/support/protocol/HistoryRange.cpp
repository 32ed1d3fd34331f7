#include "support/protocol/HistoryRange.h"

#include <algorithm>

namespace nuvela {

std::string_view nameOf(HistoryCounting counting) {
    return counting == HistoryCounting::Inclusive ? "inclusive" : "as-asked";
}

std::optional<HistoryCounting> historyCountingNamed(std::string_view name) {
    for (const HistoryCounting counting : {HistoryCounting::AsAsked, HistoryCounting::Inclusive}) {
        if (nameOf(counting) == name) return counting;
    }
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, HistoryCounting counting) { return out << nameOf(counting); }

HistoryRange HistoryRange::select(std::size_t seriesSize, int32_t beginIndex, int32_t endIndex,
                                  HistoryCounting counting) {
    if (beginIndex == 0 && endIndex == 0) return {0, seriesSize};
    if (beginIndex < 0) {
        if (endIndex < 0) return {seriesSize, 0};
        const std::size_t wanted =
            static_cast<std::size_t>(endIndex) + (counting == HistoryCounting::Inclusive ? 1 : 0);
        const std::size_t count = std::min(wanted, seriesSize);
        return {seriesSize - count, count};
    }
    const auto first = static_cast<std::size_t>(beginIndex);
    if (first >= seriesSize || endIndex < beginIndex) return {std::min(first, seriesSize), 0};
    const std::size_t last = std::min(static_cast<std::size_t>(endIndex), seriesSize - 1);
    return {first, last - first + 1};
}

}  // namespace nuvela
