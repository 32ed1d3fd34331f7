#pragma once
// Reads a broker's answer text into a reply table. Cells end with ";", rows with "|";
// the row before the first "|" is a lead row that the gateways send ahead of the titles
// and is dropped. A cell holding "." keeps at most two characters after its first ".".
// A NUL character ends the text.
#include "trade/TradeReplyTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

class TradeReplyTableReader {
public:
    // Never fails: an absent, empty or single-row text gives an empty table.
    static TradeReplyTable read(const std::optional<std::string>& text);
    // The cell cut two characters (not bytes) after its first ".".
    static std::string truncateAfterPoint(std::string_view cell);
};

}  // namespace nuvela
