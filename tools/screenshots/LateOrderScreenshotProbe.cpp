// An order the broker carries out only after the order window's deadline, photographed on
// the running simulator, which screenshots.sh starts with the hs broker holding its first
// order 20 seconds (--order-backlog hs=20). After the quote login, a demo account logs in
// to the hs broker over HTTP (its trade-return push at the simulator's port, given as
// NUVELA_SHOTS_TRADE_RETURN_PORT), and the order window sends one buy of the first
// tradable product at its ask. At the 15-second deadline the window says the order may
// have reached the broker; the order list is asked and has no such order yet:
// late-order-not-found-yet.png (the order may still appear, buy and sell ask first). The
// trader closes that window while the order is unknown and opens a new one, which says
// what is known of the order: late-order-second-window.png. Its first buy asks the question
// that names the unknown order: late-order-question.png ("NO" is pressed). At 20 seconds the
// broker takes the order and pushes it, the list is asked and shows it:
// late-order-seen.png (its order number, in the second window). Last, the window is closed
// and the open-orders tab lists the order once, with a note at its foot that it showed up:
// late-order-orders.png. Run by screenshots.sh under a virtual X server.
#include "ProbeSession.h"

#include "charts/APTradeView.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"
#include "tradeui/ColorButtonCell.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

using nuvela::probe::answerAlert;
using nuvela::probe::fillTicket;
using nuvela::probe::orderWindow;
using nuvela::probe::saveWindow;
using nuvela::probe::visibleAlert;
using nuvela::probe::visibleTopLevel;
using nuvela::probe::whenReady;
using State = nuvela::TradeOrderViewController::OrderState;

constexpr int kTriesPerMinute = 1200;  // looks of 50 ms

nuvela::TradeMainView& panel() { return *nuvela::ViewManager::getInstance().tradeView()->tradeMainView(); }

// The open-orders tab, refreshed when the order showed up in the list and when the window closed.
void finish() {
    QTimer::singleShot(2500, [] {
        if (QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"))) saveWindow(*main, "late-order-orders.png");
        QCoreApplication::exit(0);
    });
}

// Inside the second order window's modal run: the order of the first is still unknown.
void askInSecondWindow() {
    nuvela::TradeOrderWindowController* window = orderWindow();
    if (!window) return;
    fillTicket(window, false, [window] {
        nuvela::TradeOrderViewController& ticket = *window->ticket();
        QTimer::singleShot(300, [window, &ticket] {
            saveWindow(*window, "late-order-second-window.png");
            answerAlert(QStringLiteral("NO"), window, QStringLiteral("late-order-question.png"));
            ticket.order(nuvela::kTradeBuy);  // asks modally
            whenReady("the order in the list", [&ticket] { return ticket.orderState() == State::Idle; },
                      [window] {
                          QTimer::singleShot(500, [window] {
                              saveWindow(*window, "late-order-seen.png");
                              window->reject();
                          });
                      }, kTriesPerMinute);
        });
    });
}

// Inside the first order window's modal run: the order, its deadline and the first list.
void placeLateOrder() {
    nuvela::TradeOrderWindowController* window = orderWindow();
    if (!window) return;
    fillTicket(window, false, [window] {
        nuvela::TradeOrderViewController& ticket = *window->ticket();
        answerAlert(QStringLiteral("YES"));  // the confirmation
        // The deadline's alert: the order may have reached the broker.
        QTimer::singleShot(2000, [] { answerAlert(QStringLiteral("OK"), nullptr, {}, kTriesPerMinute); });
        whenReady("an order list without the order", [&ticket] { return ticket.orderState() == State::NotFoundYet && !visibleAlert(); },
                  [window] {
                      QTimer::singleShot(500, [window] {
                          saveWindow(*window, "late-order-not-found-yet.png");
                          window->reject();  // closed while the order is unknown
                      });
                  }, kTriesPerMinute);
        ticket.order(nuvela::kTradeBuy);  // the confirmation runs modally
    });
}

}  // namespace

int main(int argc, char** argv) {
    return nuvela::probe::runLoggedIn(argc, argv, [] {
        nuvela::probe::logInToSimulatedHs([] {
            QTimer::singleShot(300, [] { placeLateOrder(); });
            panel().trade();  // modal
            QTimer::singleShot(300, [] { askInSecondWindow(); });
            panel().trade();  // modal
            finish();
        });
    });
}
