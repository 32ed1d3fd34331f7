#pragma once
// The table of a trade answer: rows of text cells, row 0 the column titles. Rows need not
// have the same number of cells.
#include <string>
#include <vector>

namespace nuvela {

using TradeReplyRow = std::vector<std::string>;
using TradeReplyTable = std::vector<TradeReplyRow>;

}  // namespace nuvela
