/*
 * Looks up a formatter for each title in row 0 and runs it down that column, rewriting cells in
 * place. Columns with no registered formatter are skipped.
 */
#include "trade/TableFormater.h"

namespace nuvela {

void TableFormater::registerCellFormater(std::shared_ptr<const TableCellFormater> formater,
                                         const std::optional<std::string>& title) {
    if (!formater || !title) return;
    mCellFormaters[*title] = std::move(formater);
}

std::shared_ptr<const TableCellFormater> TableFormater::getCellFormaterByTitle(
    const std::optional<std::string>& title) const {
    if (!title) return nullptr;
    const auto found = mCellFormaters.find(*title);
    return found == mCellFormaters.end() ? nullptr : found->second;
}

void TableFormater::formatTable(TradeReplyTable& table) const {
    if (table.empty()) return;
    // This reference stays valid because the loops write from row 1 on and add or remove no rows.
    const TradeReplyRow& titles = table.front();
    for (std::size_t column = 0; column < titles.size(); ++column) {
        const auto formater = getCellFormaterByTitle(std::string(titles[column]));
        if (!formater) continue;
        for (std::size_t row = 1; row < table.size(); ++row) {
            if (table[row].size() <= column) continue;
            const std::string cell(table[row][column]);
            // A formatter that returns no value leaves the cell as it was, and an equal text is
            // not written back.
            if (const auto worded = formater->format(cell); worded && *worded != cell) table[row].set(column, *worded);
        }
    }
}

}  // namespace nuvela
