#include "support/protocol/HistoryRange.h"

#include <algorithm>

namespace nuvela {

HistoryRange HistoryRange::select(std::size_t seriesSize, int32_t beginIndex, int32_t endIndex) {
    if (beginIndex == 0 && endIndex == 0) return {0, seriesSize};
    if (beginIndex < 0) {
        const std::size_t wanted = endIndex > 0 ? static_cast<std::size_t>(endIndex) : 0;
        const std::size_t count = std::min(wanted, seriesSize);
        return {seriesSize - count, count};
    }
    const auto first = static_cast<std::size_t>(beginIndex);
    if (first >= seriesSize || endIndex < beginIndex) return {std::min(first, seriesSize), 0};
    const std::size_t last = std::min(static_cast<std::size_t>(endIndex), seriesSize - 1);
    return {first, last - first + 1};
}

}  // namespace nuvela
