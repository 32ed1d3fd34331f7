/*
 * Tries a fixed list of box forms against the room given and takes the first that fits; the chosen
 * form then turns a row index into its column's edges and text tops.
 */
#include "charts/record/BarBoxLayout.h"

#include <algorithm>

namespace nuvela {

BarBoxLayout::Place BarBoxLayout::place(int32_t row) const {
    // At least 1, so the division and remainder below are defined. With 5 stacked rows a column,
    // row 7 stands in column 1 with its label at 40 + 2 * 35 = 110.
    const int32_t perColumn = std::max(rowsPerColumn, 1);
    const int32_t column = row / perColumn;
    const double top = kHeader + (row % perColumn) * line.step;
    return {column * columnWidth, (column + 1) * columnWidth, top, top + line.valueDrop};
}

std::optional<BarBoxLayout> BarBoxLayout::of(double roomWidth, double roomHeight, double oneLineWidth) {
    const auto form = [&](int32_t columns, Line line, double columnWidth) {
        // Rounded up so that no row is lost: 9 rows in 2 columns give 5, then 4.
        return BarBoxLayout{columns, (kRows + columns - 1) / columns, line, columnWidth};
    };
    const double oneLineColumn = std::max(kColumnWidth, oneLineWidth);
    const BarBoxLayout forms[] = {
        form(1, kStacked, kColumnWidth),      form(1, kSmallStacked, kColumnWidth), form(2, kStacked, kColumnWidth),
        form(2, kSmallStacked, kColumnWidth), form(1, kOneLine, oneLineColumn),     form(2, kOneLine, oneLineColumn),
        form(3, kOneLine, oneLineColumn),
    };
    for (const BarBoxLayout& candidate : forms) {
        const double widthRoom = candidate.columns > 1 ? roomWidth / 2 : roomWidth;
        if (candidate.height() <= roomHeight && candidate.width() <= widthRoom) return candidate;
    }
    return std::nullopt;
}

}  // namespace nuvela
