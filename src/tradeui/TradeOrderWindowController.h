#pragma once
// The order window: an application-modal dialog of 378 x 452, centred on the primary
// screen, titled with "btTrade", whose content is a new order ticket. It ends its modal
// run itself, on its close box and when a trade window posts "Notification_WindowClose"
// (the ticket does after an order's answer unless kept open). A new window and ticket are
// made for every opening; the ticket's late answers die with it. While an order of the
// ticket is in flight the window stays: Esc and the close box do nothing until its answer
// is shown, so the trader always learns whether the order was placed. Once the answer is
// known to be lost the trader may close it: the order stays the session's unknown order,
// still looked for in the order list, and the next window asks about it before an order.
#include <QDialog>

namespace nuvela {

class NetClient;
class TradeOrderViewController;

class TradeOrderWindowController : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 378;
    static constexpr int kHeight = 452;

    explicit TradeOrderWindowController(QWidget* parent = nullptr, NetClient* front = nullptr);
    ~TradeOrderWindowController() override;

    TradeOrderViewController* ticket() const { return mTicket; }
    // Ends the modal run and hides the window.
    void windowShouldClose();
    // Esc, the close box and windowShouldClose end here; refused while an order is in flight.
    void reject() override;

private:
    TradeOrderViewController* mTicket;
};

}  // namespace nuvela
