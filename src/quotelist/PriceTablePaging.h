#pragma once
// The window of rows the price table asks the server for: one page above the top visible
// row's half page, two pages long, cut to the list. And when scrolling asks for it again:
// only once the top row has moved by more than half a page since the last such request.
#include <algorithm>
#include <cstdlib>

namespace nuvela {

struct PriceTableWindow {
    int start = 0;
    int length = 0;
    bool operator==(const PriceTableWindow&) const = default;
};

class PriceTablePaging {
public:
    // Rows start .. start + length - 1 around the top row, within rowCount rows. The half
    // page truncates toward zero; a start above the first row is raised to it.
    static PriceTableWindow window(int topRow, int pageRows, int rowCount) {
        const int start = std::max(topRow - pageRows / 2, 0);
        int length = 2 * pageRows;
        if (start + length > rowCount) length = std::max(rowCount - start, 0);
        return {start, length};
    }

    // Rows that fit a visible height, at least one.
    static int pageRows(int visibleHeight, int rowHeight) {
        return rowHeight > 0 ? std::max(visibleHeight / rowHeight, 1) : 1;
    }

    // Whether the top row moved far enough from the last requested one to ask again.
    static bool movedFarEnough(int topRow, int lastRequestedTopRow, int pageRows) {
        return std::abs(topRow - lastRequestedTopRow) > pageRows / 2;
    }
};

}  // namespace nuvela
