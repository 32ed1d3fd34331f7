#pragma once
// How wide each column of a query table must be to show its widest cell whole: a broker's
// amount of nine digits and more is never cut to "375850…". A column is at least as wide
// as the tab's own width and as its title needs.
//
// The widths are measured once per answer over every row kept (up to the table cap), so
// the measure works per character (each character's advance measured once) and measures
// exactly only the widest cell found.
#include "trade/TradeReplyTable.h"

#include <QFont>

#include <vector>

namespace nuvela {

class TradeColumnFit {
public:
    // The width, in pixels of the font, of the widest cell of each column of the rows
    // (column k holds cell k of each row); `columns` columns, 0 for an empty column.
    static std::vector<int> widestCells(const TradeReplyTable& rows, int columns, const QFont& font);
};

}  // namespace nuvela
