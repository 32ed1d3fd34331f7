#pragma once
// Turns one coded reply cell into the text shown for it. The base shows the cell as it is.
#include <optional>
#include <string>

namespace nuvela {

class TableCellFormater {
public:
    virtual ~TableCellFormater() = default;
    virtual std::optional<std::string> format(const std::optional<std::string>& cell) const;
};

}  // namespace nuvela
