/*
 * Keeps a map from cell codes to display texts and looks each cell up in it.
 */
#include "trade/DefaultTableCellFormater.h"

namespace nuvela {

void DefaultTableCellFormater::registerCellMapFrom(const std::optional<std::string>& code,
                                                   const std::optional<std::string>& text) {
    if (!code || !text) return;
    mCellMaps[*code] = *text;
}

std::optional<std::string> DefaultTableCellFormater::format(const std::optional<std::string>& cell) const {
    if (!cell) return std::nullopt;
    const auto found = mCellMaps.find(*cell);
    // Matches are exact; an empty cell is looked up like other text.
    return found == mCellMaps.end() ? *cell : found->second;
}

}  // namespace nuvela
