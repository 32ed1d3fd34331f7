#pragma once
// Closing a held position: the cells of a positions row that name the product, the held
// quantity and the side, by broker type; the closing side (a long closes by selling, a
// short by buying; the side cell may be the words "买入"/"卖出" or the codes "1"/"2");
// and the run of the order window prefilled with them.
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace nuvela {

struct ClosePositionOrder {
    std::string quantity;  // "cc"
    std::string code;      // "code"
    std::string side;      // "mm": the closing order's side text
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
    static std::optional<ClosePositionOrder> orderOf(const std::vector<std::string>& row, const std::string& brokerType);
    // The side that closes a holding of that side cell, or the cell itself when it names
    // neither side.
    static std::string closingSide(const std::string& sideCell);

    // Writes the order into the trade state for the ticket, runs the order window in its
    // close mode application-modal, and clears the mode when it ends. False (nothing shown)
    // when the row is too short.
    static bool run(QWidget* parent, const std::vector<std::string>& row);
};

}  // namespace nuvela
