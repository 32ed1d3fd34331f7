// An order sent in the lunch break, photographed on a simulator of its own that
// breakorder-screenshots.sh starts on Monday 2026-12-14 at 13:10 with a clock that runs
// through the break: slowly around 13:12 for the order, fast up to 13:29:50, then at the
// market's pace again. After the quote login a demo account logs in to the local hs
// broker over HTTP (its trade-return push at the simulator's port, given as
// NUVELA_SHOTS_TRADE_RETURN_PORT); once the market's clock reads 13:12 the order window buys one lot of rebar
// (rb2701) ten yuan above its ask (break-order-ticket.png, the confirmation in
// break-order-confirm.png, the broker's answer in break-order-answer.png). The window
// closes and the open-orders tab shows the order resting, sent at 13:12 while rebar trades
// again only from 13:30 (break-order-resting.png). The tab is asked again each second until
// the order has filled: the open-orders tab with the order done (break-order-filled.png) and
// the deals tab with its fill at 13:30 exchange time (break-order-deal.png). Run by
// breakorder-screenshots.sh under a virtual X server.
#include "ProbeSession.h"

#include "charts/APTradeView.h"
#include "quote/session/LastPushTime.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"
#include "trade/TradeFlags.h"
#include "tradeui/ColorButtonCell.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeReplyModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>

#include <cstdio>

namespace {

using nuvela::probe::answerAlert;
using nuvela::probe::saveWindow;
using nuvela::probe::visibleAlert;
using nuvela::probe::visibleTopLevel;
using nuvela::probe::whenReady;

constexpr int kLooksPerMinute = 1200;  // of 50 ms
const QString kMarket = QStringLiteral("上期所");
const QString kCode = QStringLiteral("rb2701");
const QString kFilled = QStringLiteral("全部成交");  // the order state as the open-orders tab words it

// Exchange wall-clock seconds since 1900 of a time of the simulated Monday.
int64_t mondayAt(int hour, int minute) {
    const QDateTime at(QDate(2026, 12, 14), QTime(hour, minute), Qt::UTC);
    return at.toSecsSinceEpoch() + 2208988800LL;
}

// The quote server's clock as the terminal last heard it: its time pushes come every few
// seconds, so it may read a little behind the broker's stamps.
QString quoteServerClock() {
    const int64_t wire = nuvela::LastPushTime::serverClockWireSeconds();
    return QDateTime::fromSecsSinceEpoch(wire - 2208988800LL, Qt::UTC).toString(QStringLiteral("HH:mm:ss"));
}

nuvela::TradeMainView& panel() { return *nuvela::ViewManager::getInstance().tradeView()->tradeMainView(); }
nuvela::TradeFindView& tabs() { return *panel().findView(); }

// The first row of the open-orders tab whose cells hold the code, and its state cell.
QString stateOfOrder() {
    const nuvela::TradeReplyModel& orders = *tabs().consignView()->model();
    for (int row = 0; row < orders.rowCount(); ++row) {
        bool ours = false;
        for (int column = 0; column < orders.columnCount(); ++column)
            ours = ours || orders.data(orders.index(row, column)).toString() == kCode;
        if (ours) return orders.data(orders.index(row, 0)).toString();
    }
    return {};
}

void photographDeal(QWidget& main) {
    tabs().tabView()->setCurrentIndex(1);
    QTimer::singleShot(1500, [&main] {
        saveWindow(main, "break-order-deal.png");
        QCoreApplication::exit(0);
    });
}

// The open-orders tab asked again each second until the order is no longer resting.
void awaitFill(QWidget& main, int triesLeft = 120) {
    tabs().tabView()->setCurrentIndex(0);
    tabs().netRequest();
    QTimer::singleShot(1000, [&main, triesLeft] {
        const QString state = stateOfOrder();
        if (state != kFilled) {
            if (triesLeft == 0) {
                std::printf("the order never filled (state \"%s\" at %s)\n", qPrintable(state), qPrintable(quoteServerClock()));
                QCoreApplication::exit(1);
                return;
            }
            awaitFill(main, triesLeft - 1);
            return;
        }
        std::printf("order %s at %s (quote server clock)\n", qPrintable(state), qPrintable(quoteServerClock()));
        saveWindow(main, "break-order-filled.png");
        photographDeal(main);
    });
}

// The window closes once the broker's answer has been read (unless it closed itself).
void closeAfterAnswer() {
    whenReady("the order's answer read", [] {
        if (!visibleTopLevel(QStringLiteral("TradeOrderWindowController"))) return true;
        return !visibleAlert() && QFile::exists(nuvela::probe::folder() + QStringLiteral("/break-order-answer.png"));
    }, [] {
        if (auto* window = qobject_cast<nuvela::TradeOrderWindowController*>(
                visibleTopLevel(QStringLiteral("TradeOrderWindowController"))))
            window->reject();
    }, kLooksPerMinute);
}

// Inside the order window's modal run: rebar, a limit above the ask, one lot, bought.
void placeBreakOrder() {
    auto* window = qobject_cast<nuvela::TradeOrderWindowController*>(
        visibleTopLevel(QStringLiteral("TradeOrderWindowController")));
    if (!window) {
        std::printf("the order window never appeared\n");
        QCoreApplication::exit(1);
        return;
    }
    nuvela::TradeOrderViewController& ticket = *window->ticket();
    const int market = ticket.marketBox()->findText(kMarket, Qt::MatchContains);
    if (market < 0) {
        std::printf("no market %s to order in\n", qPrintable(kMarket));
        window->reject();
        return;
    }
    ticket.marketBox()->setCurrentIndex(market);
    ticket.marketChosen(market);
    const int code = ticket.codeBox()->findText(kCode, Qt::MatchContains);
    if (code < 0) {
        std::printf("no product %s to order\n", qPrintable(kCode));
        window->reject();
        return;
    }
    ticket.codeBox()->setCurrentIndex(code);
    ticket.productChosen(code);
    whenReady("rebar's quote", [&ticket] { return !ticket.sellJiaBt()->text().isEmpty(); }, [window, &ticket] {
        ticket.sellJiaBt()->click();
        const int above = ticket.priceField()->text().toInt() + 10;
        ticket.priceField()->setText(QString::number(above));
        ticket.numBox()->setEditText(QStringLiteral("1"));
        QTimer::singleShot(800, [window, &ticket] {
            std::printf("order sent at %s (quote server clock)\n", qPrintable(quoteServerClock()));
            saveWindow(*window, "break-order-ticket.png");
            answerAlert(QStringLiteral("YES"), window, QStringLiteral("break-order-confirm.png"));
            ticket.order(nuvela::kTradeBuy);  // the confirmation runs modally
            answerAlert(QStringLiteral("OK"), window, QStringLiteral("break-order-answer.png"));
            closeAfterAnswer();
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    return nuvela::probe::runLoggedIn(argc, argv, [] {
        nuvela::probe::logInToSimulatedHs([] {
            const int64_t orderAt = mondayAt(13, 12);
            whenReady("the market's clock at 13:12", [orderAt] { return nuvela::LastPushTime::serverClockWireSeconds() >= orderAt; },
                      [] {
                          QTimer::singleShot(300, [] { placeBreakOrder(); });
                          panel().trade();  // modal, until the window closes
                          QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
                          if (!main) {
                              QCoreApplication::exit(1);
                              return;
                          }
                          QTimer::singleShot(1500, [main] {
                              std::printf("open orders at %s (quote server clock): %s\n", qPrintable(quoteServerClock()), qPrintable(stateOfOrder()));
                              saveWindow(*main, "break-order-resting.png");
                              awaitFill(*main);
                          });
                      }, kLooksPerMinute);
        });
    });
}
