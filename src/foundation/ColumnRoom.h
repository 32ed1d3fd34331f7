#pragma once
// How the columns of a table share the width its viewport offers (what is left beside a
// vertical scroll bar), so that the texts a trader tells rows apart by stay whole.
//
// Each column keeps its own width where the room allows, and is at least as wide as its
// widest text. Where that is more than the room, the columns give way in this order:
// first the room any column has beyond its text, each in proportion to what it has;
// then the columns that may be cut (a long headline, an English name) give up their text,
// the last of them first. A column that may not be cut never goes below its text: when
// those alone pass the room, the table is wider than its viewport and scrolls.
#include <vector>

namespace nuvela {

class ColumnRoom {
public:
    struct Column {
        int width = 0;        // the column's own width
        int text = 0;         // the widest text with the cell's margins; 0 when it claims none
        bool mayCut = false;  // its text gives way before any other column's
    };

    // The width of each column, in the order given; `room` is the viewport's width.
    static std::vector<int> widths(const std::vector<Column>& columns, int room);
};

}  // namespace nuvela
