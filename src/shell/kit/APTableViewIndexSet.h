#pragma once
// The cells one push changed: the rows and the columns that hold them, and the cells
// themselves in the order of the changes, so that a table can redraw and briefly enlarge
// exactly those. rows may also hold rows whose changed field is not a shown column (their
// update-time cell still changes). A value type: copies are independent.
#include "shell/kit/APRowColumn.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace nuvela {

class APTableViewIndexSet {
public:
    using IndexSet = std::set<uint32_t>;

    APTableViewIndexSet() = default;
    APTableViewIndexSet(IndexSet rows, IndexSet columns);

    const IndexSet& rows() const { return mRows; }
    void setRows(IndexSet rows) { mRows = std::move(rows); }
    const IndexSet& columns() const { return mColumns; }
    void setColumns(IndexSet columns) { mColumns = std::move(columns); }
    const std::vector<APRowColumn>& array() const { return mArray; }
    std::vector<APRowColumn>& array() { return mArray; }
    void setArray(std::vector<APRowColumn> cells) { mArray = std::move(cells); }

    // "rows:(1-3 7) columns(0 2)": the index sets as runs of consecutive indexes.
    std::string description() const;

private:
    IndexSet mRows;
    IndexSet mColumns;
    std::vector<APRowColumn> mArray;
};

}  // namespace nuvela
