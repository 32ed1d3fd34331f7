#pragma once
// Closing a held position: the cells of a positions row that name the product, the held
// quantity and the side, by broker type; the closing side (a long closes by selling, a
// short by buying; the side cell may be the words "买入"/"卖出" or the codes "1"/"2");
// and the run of the order window prefilled with them. A side cell that is none of those
// closes nothing: no side is guessed, and the trader is told why.
#include "trade/TradeReplyTable.h"

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace nuvela {

struct ClosePositionOrder {
    std::string quantity;  // "cc"
    std::string code;      // "code"
    std::string heldSide;  // the row's side cell, as it came
    std::optional<std::string> side;  // "mm": the closing order's side text; none for an unknown side
};

class TradeClosePosition {
public:
    // Keys of the trade state's transient map that the order ticket reads in this mode.
    static constexpr const char* kQuantity = "cc";
    static constexpr const char* kCode = "code";
    static constexpr const char* kSide = "mm";
    static constexpr const char* kOpenClose = "kp";

    // The closing order of a positions row under the broker type; none when the row is too
    // short for the cells the type reads.
    static std::optional<ClosePositionOrder> orderOf(const TradeReplyRow& row, const std::string& brokerType);
    // The side that closes a holding of that side cell; none when it names neither side.
    static std::optional<std::string> closingSide(std::string_view sideCell);

    // Writes the order into the trade state for the ticket, runs the order window in its
    // close mode application-modal, and clears the mode when it ends. False when the row
    // is too short (nothing shown) or its side is unknown (an alert says so; no window).
    static bool run(QWidget* parent, const TradeReplyRow& row);
};

}  // namespace nuvela
