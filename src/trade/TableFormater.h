#pragma once
// Cell formatters by column title: rewrites the coded columns of a reply table (status,
// buy/sell, open/close) into display texts, in place.
#include "trade/TableCellFormater.h"
#include "trade/TradeReplyTable.h"

#include <map>
#include <memory>

namespace nuvela {

class TableFormater {
public:
    // Ignored when either is missing; a later registration under the same title wins.
    void registerCellFormater(std::shared_ptr<const TableCellFormater> formater,
                              const std::optional<std::string>& title);
    std::shared_ptr<const TableCellFormater> getCellFormaterByTitle(const std::optional<std::string>& title) const;

    // For each title of row 0 with a formatter, rewrites that column in every later row
    // long enough to have it. Row 0 and shorter rows stay as they are.
    void formatTable(TradeReplyTable& table) const;

private:
    std::map<std::string, std::shared_ptr<const TableCellFormater>> mCellFormaters;
};

}  // namespace nuvela
