#pragma once
// Reads a broker's answer text into a reply table. Cells end with ";", rows with "|";
// the row before the first "|" is a lead row that the gateways send ahead of the titles
// and is dropped. A cell holding "." keeps at most two characters after its first ".".
// A NUL character ends the text.
//
// A table keeps the title row and at most kMaxRows rows after it: the first ones of the
// text, or the last ones (which a table shown last row first shows at its top: the
// newest). The rows it does not keep are counted, never held all at once, so a reply of a
// million rows costs the memory of kMaxRows.
#include "trade/TradeReplyTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

struct TradeReplyRead {
    TradeReplyTable table;
    std::size_t leftOut = 0;  // data rows of the text that the table does not hold
};

class TradeReplyTableReader {
public:
    static constexpr std::size_t kMaxRows = 20000;
    // Which data rows a table over the cap keeps (in the text's order either way).
    enum class Keep { First, Last };

    // Never fails: an absent, empty or single-row text gives an empty table.
    static TradeReplyRead readBounded(const std::optional<std::string>& text, std::size_t maxRows = kMaxRows,
                                      Keep keep = Keep::First);
    static TradeReplyTable read(const std::optional<std::string>& text) { return readBounded(text).table; }
    // The cell cut two characters (not bytes) after its first ".".
    static std::string_view truncateAfterPoint(std::string_view cell);
};

}  // namespace nuvela
