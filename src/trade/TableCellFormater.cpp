/*
 * Returns the cell unchanged, so a missing cell stays missing too.
 */
#include "trade/TableCellFormater.h"

namespace nuvela {

std::optional<std::string> TableCellFormater::format(const std::optional<std::string>& cell) const { return cell; }

}  // namespace nuvela
