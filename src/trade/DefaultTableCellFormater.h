#pragma once
// A cell formatter driven by a table of code -> display text; unknown codes stay as they are.
#include "trade/TableCellFormater.h"

#include <map>

namespace nuvela {

class DefaultTableCellFormater : public TableCellFormater {
public:
    // Ignored when either text is missing; a later pair for the same code wins.
    void registerCellMapFrom(const std::optional<std::string>& code, const std::optional<std::string>& text);
    std::optional<std::string> format(const std::optional<std::string>& cell) const override;

private:
    std::map<std::string, std::string> mCellMaps;
};

}  // namespace nuvela
