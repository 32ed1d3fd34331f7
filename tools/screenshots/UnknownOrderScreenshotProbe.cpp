// Orders whose answer never came, photographed on a simulator of their own that
// unknownorder-screenshots.sh starts for each case (NUVELA_SHOTS_CASE) with the broker
// backlog and clock the case needs; NUVELA_SHOTS_TAG begins every file name. After the
// quote login a demo account logs in to the local hs broker over HTTP (its trade-return push
// at the simulator's port, NUVELA_SHOTS_TRADE_RETURN_PORT), and the order window buys one lot
// of the first tradable product at its ask. The window's line is printed at each step, and
// the open-orders tab's foot line at the end.
//   line:  the order is held 40 s. At the 15-second deadline it is unknown; the first list
//          has no such order (<tag>-first-window.png). The trader closes the window and logs
//          in to the same account over the hs broker's TCP line. The new window shows the
//          order (<tag>-second-window.png); its buy asks the question that names it
//          (<tag>-question.png, "NO"); when the broker takes the order the window shows its
//          number (<tag>-seen.png) and the open-orders tab notes it (<tag>-orders.png).
//   clock: the broker's clock runs ahead or behind; the second order is held 20 s. The first
//          is answered at once (<tag>-first-answer.png); the second, of the same terms, is
//          unknown while the list holds the first (<tag>-not-found-yet.png), and is seen under
//          its own number when the broker takes it (<tag>-seen.png, <tag>-orders.png).
//   two:   the first two orders are held 40 s. The first is unknown (<tag>-first-unknown.png);
//          the trader goes on knowingly (<tag>-question-one.png, "YES") and the second is
//          unknown too (<tag>-two-unknown.png); a third press asks about both
//          (<tag>-question-both.png, "NO"). The first is listed while the second is still
//          unknown (<tag>-first-listed.png), then the second (<tag>-second-listed.png,
//          <tag>-orders.png).
//   known: the first order is answered at once and the second held 40 s. The positions tab is
//          shown; the first order's answer is read (<tag>-first-answer.png) and its window
//          closes. The trader logs in to the same account over the hs broker's TCP line and
//          sends an order of the same terms: at the deadline it is unknown, and the first list
//          holds the first order alone (<tag>-not-found-yet.png); the next buy asks the
//          question that names it (<tag>-question.png, "NO"); when the broker takes it the
//          window shows its number (<tag>-seen.png), and the open-orders tab lists both orders
//          under the foot line that notes it (<tag>-orders.png).
// Run by unknownorder-screenshots.sh under a virtual X server.
#include "ProbeSession.h"

#include "charts/APTradeView.h"
#include "foundation/TradeSite.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"
#include "trade/TradeData.h"
#include "tradeui/ColorButtonCell.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeHoldView.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeQueryTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

QString environment(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return QString::fromLocal8Bit(value && *value ? value : otherwise);
}

const QString& caseName() {
    static const QString name = environment("NUVELA_SHOTS_CASE", "line");
    return name;
}

QString shot(const char* name) {
    static const QString tag = environment("NUVELA_SHOTS_TAG", qPrintable(caseName()));
    return tag + QLatin1Char('-') + QString::fromLatin1(name) + QStringLiteral(".png");
}

nuvela::TradeMainView& panel() { return *nuvela::ViewManager::getInstance().tradeView()->tradeMainView(); }

QString footLine() { return panel().findView()->consignView()->statusLine()->text(); }

void printLine(const nuvela::TradeOrderViewController& ticket, const char* when) {
    std::printf("[%s] %s\n", when, qPrintable(ticket.orderStatusLine()->text().replace(QLatin1Char('\n'), " / ")));
}

// Prints the window's line and photographs the window, half a second after `when` holds.
void photographWhen(const char* what, nuvela::TradeOrderWindowController* window, std::function<bool()> when,
                    const char* name, std::function<void()> then) {
    whenReady(what, std::move(when), [=] {
        QTimer::singleShot(500, [=] {
            printLine(*window->ticket(), name);
            saveWindow(*window, shot(name));
            then();
        });
    }, 2 * kTriesPerMinute);
}

// The open-orders tab and its foot line, after the last window closed.
void finish() {
    QTimer::singleShot(2500, [] {
        std::printf("[open-orders foot line] %s\n", qPrintable(footLine()));
        if (QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"))) saveWindow(*main, shot("orders"));
        QCoreApplication::exit(0);
    });
}

// Sends a buy whose answer never comes: "YES" to the confirmation (after `asked` more
// questions, each answered "YES"), "OK" to the deadline's alert.
void sendUnanswered(nuvela::TradeOrderViewController& ticket, int asked = 0) {
    for (int question = 0; question <= asked; ++question)
        QTimer::singleShot(question * 1200, [] { answerAlert(QStringLiteral("YES")); });
    QTimer::singleShot(2000 + asked * 1200, [] { answerAlert(QStringLiteral("OK"), nullptr, {}, kTriesPerMinute); });
    ticket.order(nuvela::kTradeBuy);  // the questions run modally
}

bool unknownAndQuiet(const nuvela::TradeOrderViewController& ticket) {
    return ticket.orderState() == State::NotFoundYet && !visibleAlert();
}

// ---- line: a new login over the broker's other line ------------------------------------

void lineFirstWindow() {
    nuvela::TradeOrderWindowController* window = orderWindow();
    if (!window) return;
    fillTicket(window, false, [window] {
        nuvela::TradeOrderViewController& ticket = *window->ticket();
        photographWhen("an order list without the order", window, [&ticket] { return unknownAndQuiet(ticket); },
                       "first-window", [window] { window->reject(); });
        sendUnanswered(ticket);
    });
}

void lineSecondWindow() {
    nuvela::TradeOrderWindowController* window = orderWindow();
    if (!window) return;
    fillTicket(window, false, [window] {
        nuvela::TradeOrderViewController& ticket = *window->ticket();
        QTimer::singleShot(500, [window, &ticket] {
            printLine(ticket, "second-window");
            saveWindow(*window, shot("second-window"));
            answerAlert(QStringLiteral("NO"), window, shot("question"));
            ticket.order(nuvela::kTradeBuy);  // asks modally
            photographWhen("the order in the list", window, [&ticket] { return ticket.orderState() == State::Idle; },
                           "seen", [window] { window->reject(); });
        });
    });
}

// The trader logs in again, to the same account over the hs broker's TCP line.
void logInOverTcp(std::function<void()> loggedIn) {
    if (const char* port = std::getenv("NUVELA_SHOTS_TRADE_RETURN_PORT")) {
        for (const auto& site : nuvela::TradeSite::getInstance().array())
            if (site && site->type() == "hs" && site->protocol() == "tcp") site->setReturnPort(std::string(port));
    }
    QTimer::singleShot(300, [] { nuvela::probe::logInToTradeServer(QStringLiteral("hs TCP"), QStringLiteral("8003")); });
    panel().tradeLogin();  // modal
    if (!nuvela::TradeData::getInstance().isLogin()) {
        std::printf("the login over TCP is not in force\n");
        QCoreApplication::exit(1);
        return;
    }
    std::printf("logged in again over TCP\n");
    loggedIn();
}

void lineCase() {
    QTimer::singleShot(300, [] { lineFirstWindow(); });
    panel().trade();  // modal
    logInOverTcp([] {
        QTimer::singleShot(300, [] { lineSecondWindow(); });
        panel().trade();  // modal
        finish();
    });
}

// ---- known: an order answered before a new login over the broker's other line ----------

QString knownPrice;  // the first order's price: the second is of the same terms

void knownFirstWindow() {
    nuvela::TradeOrderWindowController* window = orderWindow();
    if (!window) return;
    fillTicket(window, false, [window] {
        nuvela::TradeOrderViewController& ticket = *window->ticket();
        knownPrice = ticket.priceField()->text();
        answerAlert(QStringLiteral("YES"));
        QTimer::singleShot(1200, [window] { answerAlert(QStringLiteral("OK"), window, shot("first-answer"), kTriesPerMinute); });
        ticket.order(nuvela::kTradeBuy);  // the confirmation runs modally; the answer closes the window
    });
}

void knownSecondWindow() {
    nuvela::TradeOrderWindowController* window = orderWindow();
    if (!window) return;
    fillTicket(window, true, [window] {
        nuvela::TradeOrderViewController& ticket = *window->ticket();
        ticket.priceField()->setText(knownPrice);
        photographWhen("an order list without the second order", window, [&ticket] { return unknownAndQuiet(ticket); },
                       "not-found-yet", [window, &ticket] {
                           answerAlert(QStringLiteral("NO"), window, shot("question"));
                           ticket.order(nuvela::kTradeBuy);  // asks modally
                           photographWhen("the second order in the list", window,
                                          [&ticket] { return ticket.orderState() == State::Idle; }, "seen",
                                          [window] { window->reject(); });
                       });
        sendUnanswered(ticket);
    });
}

// The open-orders tab, once it lists both orders.
void finishOnTheOrdersTab() {
    nuvela::TradeFindView& queries = *panel().findView();
    const auto& tabs = queries.tabs();
    const auto orders = std::find(tabs.begin(), tabs.end(), static_cast<nuvela::TradeQueryTab*>(queries.consignView()));
    if (orders != tabs.end()) queries.tabView()->setCurrentIndex(static_cast<int>(orders - tabs.begin()));
    whenReady("both orders in the open-orders tab", [] {
        const nuvela::TradeConsignView& listed = *panel().findView()->consignView();
        return !listed.isBusy() && listed.dataArray().size() == 2;
    }, [] {
        for (const nuvela::TradeReplyRow& row : panel().findView()->consignView()->dataArray()) {
            std::string cells;
            for (const std::string_view cell : row) cells += std::string(cell) + ' ';
            std::printf("[open-orders row] %s\n", cells.c_str());
        }
        finish();
    }, kTriesPerMinute);
}

void knownCase() {
    nuvela::TradeFindView& queries = *panel().findView();
    const auto& tabs = queries.tabs();
    const auto positions = std::find(tabs.begin(), tabs.end(), static_cast<nuvela::TradeQueryTab*>(queries.holdView()));
    if (positions != tabs.end()) queries.tabView()->setCurrentIndex(static_cast<int>(positions - tabs.begin()));
    QTimer::singleShot(300, [] { knownFirstWindow(); });
    panel().trade();  // modal
    logInOverTcp([] {
        QTimer::singleShot(300, [] { knownSecondWindow(); });
        panel().trade();  // modal
        finishOnTheOrdersTab();
    });
}

// ---- clock: an older order of the same terms, answered at once ---------------------------

void clockWindow() {
    nuvela::TradeOrderWindowController* window = orderWindow();
    if (!window) return;
    fillTicket(window, true, [window] {
        nuvela::TradeOrderViewController& ticket = *window->ticket();
        answerAlert(QStringLiteral("YES"));
        QTimer::singleShot(1200, [window] { answerAlert(QStringLiteral("OK"), window, shot("first-answer"), kTriesPerMinute); });
        ticket.order(nuvela::kTradeBuy);  // the confirmation runs modally
        whenReady("the first order's answer read", [&ticket] { return !ticket.isOrderInFlight() && !visibleAlert(); },
                  [window, &ticket] {
                      QTimer::singleShot(1500, [window, &ticket] {
                          photographWhen("an order list without the second order", window,
                                         [&ticket] { return unknownAndQuiet(ticket); }, "not-found-yet", [window, &ticket] {
                                             photographWhen("the second order in the list", window,
                                                            [&ticket] { return ticket.orderState() == State::Idle; },
                                                            "seen", [window] { window->reject(); });
                                         });
                          sendUnanswered(ticket);
                      });
                  }, kTriesPerMinute);
    });
}

// ---- two: a second order sent knowingly, unanswered too ----------------------------------

void twoWindow() {
    nuvela::TradeOrderWindowController* window = orderWindow();
    if (!window) return;
    fillTicket(window, true, [window] {
        nuvela::TradeOrderViewController& ticket = *window->ticket();
        photographWhen("an order list without the first order", window, [&ticket] { return unknownAndQuiet(ticket); },
                       "first-unknown", [window, &ticket] {
                           photographWhen("a list without either order", window, [&ticket] {
                               return ticket.unknownOrders().size() == 2 && unknownAndQuiet(ticket);
                           }, "two-unknown", [window, &ticket] {
                               answerAlert(QStringLiteral("NO"), window, shot("question-both"));
                               ticket.order(nuvela::kTradeSell);  // asks modally
                               photographWhen("the first order in the list", window,
                                              [&ticket] { return ticket.unknownOrders().size() == 1; }, "first-listed",
                                              [window, &ticket] {
                                                  std::printf("[open-orders foot line] %s\n", qPrintable(footLine()));
                                                  photographWhen("the second order in the list", window,
                                                                 [&ticket] { return ticket.unknownOrders().empty(); },
                                                                 "second-listed", [window] { window->reject(); });
                                              });
                           });
                           // The question that names the first; then the usual one.
                           answerAlert(QStringLiteral("YES"), window, shot("question-one"));
                           QTimer::singleShot(1200, [] { answerAlert(QStringLiteral("YES")); });
                           QTimer::singleShot(3200, [] { answerAlert(QStringLiteral("OK"), nullptr, {}, kTriesPerMinute); });
                           ticket.order(nuvela::kTradeBuy);
                       });
        sendUnanswered(ticket);
    });
}

void inOneWindow(void (*steps)()) {
    QTimer::singleShot(300, steps);
    panel().trade();  // modal
    finish();
}

}  // namespace

int main(int argc, char** argv) {
    return nuvela::probe::runLoggedIn(argc, argv, [] {
        nuvela::probe::logInToSimulatedHs([] {
            if (caseName() == QStringLiteral("clock"))
                inOneWindow(clockWindow);
            else if (caseName() == QStringLiteral("two"))
                inOneWindow(twoWindow);
            else if (caseName() == QStringLiteral("known"))
                knownCase();
            else
                lineCase();
        });
    });
}
