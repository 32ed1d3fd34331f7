/*
 * Turns a row of a broker's reply into an order for the opposite side and runs the order window
 * for it. orderOf picks the cells by broker type and closingSide inverts the held side; run then
 * puts the values into the shared TradeData state before it creates the window.
 */
#include "tradeui/TradeClosePosition.h"

#include "platform/MainThread.h"
#include "trade/TradeData.h"
#include "tradeui/TradeAlert.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeText.h"

#include <QPointer>

#include <algorithm>

namespace nuvela {

namespace {

constexpr const char* kBought = "买入";
constexpr const char* kSold = "卖出";

struct Cells {
    std::size_t quantity;
    std::size_t code;
    std::size_t side;
};

Cells cellsOf(const std::string& brokerType) {
    if (brokerType == "hs") return {2, 0, 1};
    if (brokerType == "zss") return {4, 0, 1};
    return {4, 2, 3};  // jsd and every other type
}

}  // namespace

// The whole cell has to match: "1" counts as bought and gives "卖出", "2" as sold and gives "买入".
// Other text gives no side, and run then refuses the order.
std::optional<std::string> TradeClosePosition::closingSide(std::string_view sideCell) {
    if (sideCell == kBought || sideCell == "1") return std::string(kSold);
    if (sideCell == kSold || sideCell == "2") return std::string(kBought);
    return std::nullopt;
}

std::optional<ClosePositionOrder> TradeClosePosition::orderOf(const TradeReplyRow& row, const std::string& brokerType) {
    const Cells cells = cellsOf(brokerType);
    // The highest index plus one: 3 cells for "hs", 5 for the other types. A shorter row is
    // refused before a cell is read.
    const std::size_t needed = std::max({cells.quantity, cells.code, cells.side}) + 1;
    if (row.size() < needed) return std::nullopt;
    return ClosePositionOrder{std::string(row[cells.quantity]), std::string(row[cells.code]),
                              std::string(row[cells.side]), closingSide(row[cells.side])};
}

bool TradeClosePosition::run(QWidget* parent, const TradeReplyRow& row) {
    assertGuiThread();
    TradeData& state = TradeData::getInstance();
    const auto order = orderOf(row, state.clientType());
    if (!order) return false;
    if (!order->side) {
        // A guessed side could open a second position instead of closing this one.
        TradeAlert::inform(parent, TradeText::of("closeSideUnknown") + QString::fromStdString(order->heldSide));
        return false;
    }
    state.setIsTradePing(true);
    state.setObject(order->quantity, kQuantity);
    state.setObject(order->code, kCode);
    state.setObject(*order->side, kSide);
    state.setObject(TradeText::of("typeTitleOffset").toStdString(), kOpenClose);
    // The window may go with its parent while it runs: held by a guard, not the stack.
    QPointer<TradeOrderWindowController> window = new TradeOrderWindowController(parent);
    window->exec();
    // If the parent has already destroyed the window, the guard is null and this delete does
    // nothing.
    delete window.data();
    state.setIsTradePing(false);
    // Tells that the window was run, not that an order was placed.
    return true;
}

}  // namespace nuvela
