#pragma once
// One table cell by row and by column position (among the shown columns).
#include <cstdint>

namespace nuvela {

class APRowColumn {
public:
    APRowColumn() = default;
    APRowColumn(uint32_t row, uint32_t column) : mRow(row), mColumn(column) {}

    uint32_t row() const { return mRow; }
    void setRow(uint32_t row) { mRow = row; }
    uint32_t column() const { return mColumn; }
    void setColumn(uint32_t column) { mColumn = column; }

    bool operator==(const APRowColumn&) const = default;

private:
    uint32_t mRow = 0;
    uint32_t mColumn = 0;
};

}  // namespace nuvela
