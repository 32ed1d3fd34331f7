/*
 * Sets up a modal, fixed-size dialog around one new order ticket, and lets a trade window's close
 * notification end in the same reject() as Esc, so the ticket's in-flight check covers both.
 */
#include "tradeui/TradeOrderWindowController.h"

#include "tradeui/TradeNotifications.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeText.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace nuvela {

TradeOrderWindowController::TradeOrderWindowController(QWidget* parent, NetClient* front) : QDialog(parent) {
    setObjectName(QStringLiteral("TradeOrderWindowController"));
    setWindowTitle(TradeText::of("btTrade"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The screen's origin is added because it need not be 0,0. On a 1920 x 1080 screen at 0,0
        // the window lands at 771, 314.
        move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }
    // A light ticket even inside the dark main window.
    setPalette(style()->standardPalette());
    mTicket = new TradeOrderViewController(this, front);
    mTicket->move(0, 0);
    connect(&TradeNotifications::getInstance(), &TradeNotifications::windowClose, this,
            &TradeOrderWindowController::windowShouldClose);
}

TradeOrderWindowController::~TradeOrderWindowController() = default;

void TradeOrderWindowController::windowShouldClose() {
    // The notification also reaches a window that is already hidden; without this test its
    // finished signals would go out again.
    if (isVisible()) reject();
}

void TradeOrderWindowController::reject() {
    if (mTicket->isOrderInFlight()) return;  // its answer must be seen
    QDialog::reject();
}

}  // namespace nuvela
