/*
 * Keeps one replacement map per column and swaps a cell's text for its mapped one; a cell without
 * a mapping passes unchanged.
 */
#include "trade/TradeReturnDataFormater.h"

namespace nuvela {

void TradeReturnDataFormater::mapCellIndex(int index, const std::string& from, const std::string& to) {
    if (index < 0 || index >= kMaxMaps) return;
    const auto slot = static_cast<std::size_t>(index);
    // Columns skipped over get empty maps: a first mapping for column 3 makes four maps.
    if (mMapperList.size() <= slot) mMapperList.resize(slot + 1);
    // Mapping the same text again replaces its former target.
    mMapperList[slot][from] = to;
}

std::string TradeReturnDataFormater::formatCellIndex(int index, const std::string& cellData) const {
    if (index < 0 || static_cast<std::size_t>(index) >= mMapperList.size()) return cellData;
    const auto& map = mMapperList[static_cast<std::size_t>(index)];
    const auto found = map.find(cellData);
    return found == map.end() ? cellData : found->second;
}

}  // namespace nuvela
