// The trade page photographed on the running simulator: after the quote login, the main
// window with the trade panel open (trade-panel.png); the trade login dialog opened from
// the panel's login button (trade-login.png), with its server box unfolded
// (trade-login-servers.png); the server list it opens (trade-servers.png) and the editor of
// the selected server (trade-server-edit.png); then, once a
// demo account has logged in to the jsd broker, the main window again
// (trade-panel-login.png); then three orders go to the broker, one that fills at once (a
// short position), one that rests below the market and a sell large enough that its deal
// runs to nine digits, and the query tabs are photographed: open orders
// (trade-orders.png), positions (trade-positions.png) and funds (trade-funds.png); then
// the password page with the new password typed twice (trade-password.png) and the statement page with the statement of the last week
// (trade-statement.png); then the order window opened from the panel's order button, before
// a product is chosen (trade-order-empty.png: blank quotes and maximum fields) and with
// the first tradable product's live prices (trade-order.png), the ask put into the price
// field (trade-order-price.png), the confirmation of a one-lot buy
// (trade-order-confirm.png) and the broker's answer over the window
// (trade-order-answer.png); on the way, the ticket right after a change of product
// (trade-order-product-change.png) and once the new product's quote came
// (trade-order-product-quote.png). The query tabs also show today's deals (trade-deals.png,
// the large one's amount of nine digits whole) and a refresh that failed under the rows it left (trade-refresh-failed.png: the session's
// gateway made unreachable for one query). Last, a login to the jw broker, which lists no
// tradable codes nor a maximum-size query, and its order window: before a product is chosen
// (trade-order-jw-empty.png: the maximum fields say "not offered"), offering the
// catalogue's futures (trade-order-jw.png, with the product list unfolded in
// trade-order-jw-products.png). Ends the program. Run by
// screenshots.sh under a virtual X server.
#include "ProbeSession.h"
#include "shell/LoginView.h"
#include "shell/Terminal.h"
#include "shell/ViewManager.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APWindow.h"
#include "charts/APTradeView.h"
#include "trade/TFindDeal.h"
#include "trade/TFindHold.h"
#include "trade/TUserOrder.h"
#include "trade/TradeData.h"
#include "trade/TradeFlags.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeHistoryView.h"
#include "tradeui/TradeReplyModel.h"
#include "tradeui/TradeRequestTracker.h"
#include "tradeui/TradeBillViewController.h"
#include "tradeui/TradeEditServerWindowController.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/ColorButtonCell.h"
#include "tradeui/TradePasswordViewController.h"
#include "tradeui/TradeServerWindowController.h"
#include "tradeui/TradeText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using nuvela::probe::saveRegion;
using nuvela::probe::visibleTopLevel;
using nuvela::probe::whenVisible;

bool saveWindow(QWidget& window, const QString& name) { return saveRegion(window.frameGeometry(), name); }

// The statement page once its answer is shown (or the spinner gave up).
void photographOrder();
void photographJwLogin(QWidget& main);
void photographJwTicket();

void photographStatement(QWidget& main, nuvela::TradeBillViewController& bill, int triesLeft = 100) {
    if (!bill.statement() && triesLeft > 0) {
        QTimer::singleShot(100, [&main, &bill, triesLeft] { photographStatement(main, bill, triesLeft - 1); });
        return;
    }
    std::printf("statement %s\n", bill.statement() ? "shown" : "not received");
    QTimer::singleShot(300, [&main] {
        saveWindow(main, "trade-statement.png");
        QTimer::singleShot(300, [] { photographOrder(); });
        // The order window runs modally: photographed from inside its run.
        nuvela::TradeMainView* panel = nuvela::ViewManager::getInstance().tradeView()->tradeMainView();
        panel->trade();
        QTimer::singleShot(300, [&main] { photographJwLogin(main); });
        panel->tradeLogin();  // modal: the jw login runs inside it
        QTimer::singleShot(300, [] { photographJwTicket(); });
        panel->trade();
        QCoreApplication::exit(0);
    });
}

void photographPages(QWidget& main) {
    nuvela::TradeMainView* panel = nuvela::ViewManager::getInstance().tradeView()->tradeMainView();
    panel->tabView()->setCurrentIndex(1);
    nuvela::TradePasswordViewController* password = panel->passView();
    password->oldPassField()->setText(QStringLiteral("demo-password"));
    password->newPassField()->setText(QStringLiteral("new-password"));
    password->againPassField()->setText(QStringLiteral("new-password"));
    QTimer::singleShot(400, [&main, panel] {
        saveWindow(main, "trade-password.png");
        panel->passView()->oldPassField()->clear();
        panel->passView()->newPassField()->clear();
        panel->passView()->againPassField()->clear();
        panel->tabView()->setCurrentIndex(2);
        nuvela::TradeBillViewController* bill = panel->billView();
        bill->startDatePicker()->setDate(bill->endDatePicker()->date().addDays(-7));
        bill->find();
        photographStatement(main, *bill);
    });
}

nuvela::TradeRequestTracker& tracker() {
    static nuvela::TradeRequestTracker requests;
    return requests;
}

std::shared_ptr<nuvela::TUserOrder> order(const std::string& code, const std::string& lots, const std::string& price,
                                          nuvela::TradeBSFlag bs) {
    const nuvela::TradeData& state = nuvela::TradeData::getInstance();
    auto placed = std::make_shared<nuvela::TUserOrder>();
    placed->setReqUser(state.tradeUser());
    placed->setReqPassword(state.tradePassword());
    placed->setReqCode(code);
    placed->setReqAmount(lots);
    placed->setReqPrice(price);
    placed->setReqBS(bs);
    placed->setReqKP(nuvela::kTradeOpen);
    return placed;
}

// Photographs the window with the alert over it, then presses the alert's button titled so.
void answerBox(QWidget& window, const QString& shot, const QString& button) {
    nuvela::probe::answerAlert(button, &window, shot);
}

void photographPrice(QWidget& window, nuvela::TradeOrderViewController& ticket);

void photographOrder() {
    auto* window = qobject_cast<nuvela::TradeOrderWindowController*>(
        visibleTopLevel(QStringLiteral("TradeOrderWindowController")));
    if (!window) {
        std::printf("the order window never appeared\n");
        return;
    }
    nuvela::TradeOrderViewController& ticket = *window->ticket();
    std::printf("order window: %d markets\n", ticket.marketBox()->count());
    // Before a product is chosen: no quote and no maximum yet.
    window->repaint();
    saveWindow(*window, "trade-order-empty.png");
    if (ticket.marketBox()->count() > 0) {
        ticket.marketBox()->setCurrentIndex(0);
        ticket.marketChosen(0);
    }
    QTimer::singleShot(3000, [window, &ticket] {
        saveWindow(*window, "trade-order.png");
        if (ticket.codeBox()->count() < 2) {
            photographPrice(*window, ticket);
            return;
        }
        // Another product: nothing of the first stays, until the new one's quote comes.
        ticket.codeBox()->setCurrentIndex(1);
        ticket.productChosen(1);
        window->repaint();  // on screen before the new product's quote can come
        saveWindow(*window, "trade-order-product-change.png");
        QTimer::singleShot(2500, [window, &ticket] {
            saveWindow(*window, "trade-order-product-quote.png");
            ticket.codeBox()->setCurrentIndex(0);
            ticket.productChosen(0);
            QTimer::singleShot(2500, [window, &ticket] { photographPrice(*window, ticket); });
        });
    });
}

void photographPrice(QWidget& window, nuvela::TradeOrderViewController& ticket) {
    {
        ticket.sellJiaBt()->click();
        QTimer::singleShot(1500, [&window, &ticket] {
            saveWindow(window, "trade-order-price.png");
            answerBox(window, "trade-order-confirm.png", "YES");
            ticket.order(nuvela::kTradeBuy);  // the confirmation runs modally
            answerBox(window, "trade-order-answer.png", "OK");
        });
    }
}

// Inside the login dialog's second run: the jw broker, which lists no tradable codes.
void photographJwLogin(QWidget& main) {
    nuvela::probe::logInToTradeServer(QStringLiteral("jw"), QStringLiteral("8002"));
    (void)main;
}

// Inside the order window's run after the jw login.
void photographJwTicket() {
    auto* window = qobject_cast<nuvela::TradeOrderWindowController*>(
        visibleTopLevel(QStringLiteral("TradeOrderWindowController")));
    if (!window) {
        std::printf("the jw order window never appeared\n");
        return;
    }
    nuvela::TradeOrderViewController& ticket = *window->ticket();
    std::printf("jw order window: %d markets, login %s\n", ticket.marketBox()->count(),
                nuvela::TradeData::getInstance().isLogin() ? "in force" : "not in force");
    // A broker without a maximum-size query: "not offered" from the start.
    window->repaint();
    saveWindow(*window, "trade-order-jw-empty.png");
    if (ticket.marketBox()->count() > 0) {
        ticket.marketBox()->setCurrentIndex(0);
        ticket.marketChosen(0);
    }
    QTimer::singleShot(2500, [window, &ticket] {
        saveWindow(*window, "trade-order-jw.png");
        ticket.codeBox()->showPopup();
        QTimer::singleShot(500, [window, &ticket] {
            QRect region = window->frameGeometry();
            if (QWidget* popup = ticket.codeBox()->view()->window()) region = region.united(popup->frameGeometry());
            saveRegion(region, "trade-order-jw-products.png");
            ticket.codeBox()->hidePopup();
            window->reject();
        });
    });
}

// The open-orders tab refreshed while the session's gateway cannot be reached (its
// account pointed at a port nobody serves for one query): the rows stay, and the line
// under them says what failed and when the last good answer came.
void photographFailedRefresh(QWidget& main, nuvela::TradeFindView& tabs) {
    const auto client = nuvela::TradeData::getInstance().client();
    const auto account = client ? client->getAccount() : nullptr;
    if (!account) {
        photographPages(main);
        return;
    }
    tabs.tabView()->setCurrentIndex(0);
    QTimer::singleShot(1500, [&main, &tabs, client, account] {
        auto unreachable = std::make_shared<nuvela::Vesk3Account>(*account);
        unreachable->set_port(1);
        client->set_account(unreachable);
        tabs.netRequest();
        QTimer::singleShot(1500, [&main, client, account] {
            saveWindow(main, "trade-refresh-failed.png");
            client->set_account(account);
            photographPages(main);
        });
    });
}

// A deal's 盯市盈亏 is 0.00 while the price stands where the deal was made: the history is
// asked again each second until the market has moved from it (at most half a minute).
void photographHistory(QWidget& main, nuvela::TradeFindView& tabs, int triesLeft = 30) {
    QTimer::singleShot(1000, [&main, &tabs, triesLeft] {
        const nuvela::TradeReplyModel& deals = *tabs.historyView()->model();
        bool moved = false;
        for (int column = 0; column < deals.columnCount(); ++column) {
            if (deals.headerData(column, Qt::Horizontal).toString() != nuvela::TradeText::of("marketUpDown")) continue;
            for (int row = 0; row < deals.rowCount(); ++row)
                moved = moved || deals.data(deals.index(row, column)).toString() != QStringLiteral("0.00");
        }
        if (!moved && triesLeft > 0) {
            tabs.netRequest();
            photographHistory(main, tabs, triesLeft - 1);
            return;
        }
        saveWindow(main, "trade-history.png");
        photographFailedRefresh(main, tabs);
    });
}

// The query tabs of the panel, each photographed once its answer is in.
void photographTabs(QWidget& main) {
    nuvela::TradeFindView* tabs = nuvela::ViewManager::getInstance().tradeView()->tradeMainView()->findView();
    tabs->tabView()->setCurrentIndex(0);
    tabs->netRequest();
    QTimer::singleShot(1200, [&main, tabs] {
        saveWindow(main, "trade-orders.png");
        tabs->tabView()->setCurrentIndex(1);
        QTimer::singleShot(1200, [&main, tabs] {
            saveWindow(main, "trade-deals.png");
            tabs->tabView()->setCurrentIndex(2);
            QTimer::singleShot(1200, [&main, tabs] {
                saveWindow(main, "trade-positions.png");
                tabs->tabView()->setCurrentIndex(4);
                QTimer::singleShot(1200, [&main, tabs] {
                    saveWindow(main, "trade-funds.png");
                    tabs->tabView()->setCurrentIndex(3);
                    photographHistory(main, *tabs);
                });
            });
        });
    });
}

// A sell of enough lots that its deal runs to nine digits: one lot's deal amount, read from
// today's deals, tells the lots for about 150 million (the demo account's margin carries it).
void placeLargeOrder(QWidget& main, const std::string& code) {
    const nuvela::TradeData& state = nuvela::TradeData::getInstance();
    auto deals = std::make_shared<nuvela::TFindDeal>();
    deals->setReqUser(state.tradeUser());
    deals->setReqPassword(state.tradePassword());
    tracker().send<nuvela::TFindDeal>(state.client(), deals, [&main, code](nuvela::TFindDeal& today, nuvela::Vesk3Context&) {
        // The deal amount: cell 8 of a row whose cell 7 (the lots) is 1.
        double oneLot = 0;
        for (const nuvela::TradeReplyRow& row : today.respData().value_or(nuvela::TradeReplyTable{}))
            if (row.size() > 8 && row[7] == "1") oneLot = std::atof(std::string(row[8]).c_str());
        if (oneLot <= 0) {
            std::printf("no one-lot deal to size the large order by\n");
            photographTabs(main);
            return;
        }
        const long long lots = static_cast<long long>(std::ceil(150'000'000.0 / oneLot));
        tracker().send<nuvela::TUserOrder>(
            nuvela::TradeData::getInstance().client(), order(code, std::to_string(lots), "1", nuvela::kTradeSell),
            [&main, lots](nuvela::TUserOrder& sold, nuvela::Vesk3Context&) {
                std::printf("large sell order of %lld lots: %s\n", lots, sold.respContext().value_or("").c_str());
                photographTabs(main);
            });
    });
}

// The demo broker gives no price: a sell at the lowest price fills at once at the market's
// price (a short position), which the positions then tell; a buy two percent under it rests;
// then a sell large enough for a deal of nine digits fills too.
void placeOrders(QWidget& main) {
    const nuvela::TradeData& state = nuvela::TradeData::getInstance();
    const auto markets = state.tradeCodeTable();
    if (markets.empty() || markets[0]->productCodeArray().empty()) {
        std::printf("no tradable codes: no orders\n");
        photographTabs(main);
        return;
    }
    const std::string code = markets[0]->productCodeArray()[0]->Alias();
    tracker().send<nuvela::TUserOrder>(
        state.client(), order(code, "1", "1", nuvela::kTradeSell),
        [&main, code](nuvela::TUserOrder& sold, nuvela::Vesk3Context&) {
            std::printf("sell order: %s\n", sold.respContext().value_or("").c_str());
            const nuvela::TradeData& session = nuvela::TradeData::getInstance();
            auto held = std::make_shared<nuvela::TFindHold>();
            held->setReqUser(session.tradeUser());
            held->setReqPassword(session.tradePassword());
            tracker().send<nuvela::TFindHold>(session.client(), held, [&main, code](nuvela::TFindHold& positions,
                                                                                    nuvela::Vesk3Context&) {
                // The average price: cell 8 of the jsd positions row.
                double average = 0;
                if (positions.respData() && !positions.respData()->empty() && positions.respData()->front().size() > 8)
                    average = std::atof(std::string(positions.respData()->front()[8]).c_str());
                const std::string price = std::to_string(static_cast<long long>(average * 0.98));
                tracker().send<nuvela::TUserOrder>(
                    nuvela::TradeData::getInstance().client(), order(code, "2", price, nuvela::kTradeBuy),
                    [&main, code](nuvela::TUserOrder& bought, nuvela::Vesk3Context&) {
                        std::printf("buy order: %s\n", bought.respContext().value_or("").c_str());
                        placeLargeOrder(main, code);
                    });
            });
        });
}

void finish(QWidget& main, nuvela::TradeLoginWindowController& dialog, int triesLeft = 200) {
    if (dialog.isVisible() && triesLeft > 0) {
        QTimer::singleShot(50, [&main, &dialog, triesLeft] { finish(main, dialog, triesLeft - 1); });
        return;
    }
    if (triesLeft == 0) std::printf("the trade login did not finish\n");
    std::printf("trade login %s, %zu markets of tradable codes\n",
                nuvela::TradeData::getInstance().isLogin() ? "in force" : "not in force",
                nuvela::TradeData::getInstance().tradeCodeTable().size());
    QTimer::singleShot(500, [&main] {
        saveWindow(main, "trade-panel-login.png");
        placeOrders(main);
    });
}

// Inside the login dialog's modal run.
void photographDialog(QWidget& main) {
    auto* dialog = qobject_cast<nuvela::TradeLoginWindowController*>(
        visibleTopLevel(QStringLiteral("TradeLoginWindowController")));
    if (!dialog) {
        std::printf("the trade login dialog never appeared\n");
        QCoreApplication::exit(1);
        return;
    }
    dialog->nameField()->setText(QStringLiteral("8001"));
    QTimer::singleShot(300, [&main, dialog] {
    saveWindow(*dialog, "trade-login.png");
    dialog->serverBox()->showPopup();
    QTimer::singleShot(400, [&main, dialog] {
        QRect region = dialog->frameGeometry();
        if (QWidget* popup = dialog->serverBox()->view()->window()) region = region.united(popup->frameGeometry());
        saveRegion(region, "trade-login-servers.png");
        dialog->serverBox()->hidePopup();
        // The server list runs modally too: photographed from inside its run.
        QTimer::singleShot(400, [] {
            auto* list = static_cast<nuvela::TradeServerWindowController*>(
                visibleTopLevel(QStringLiteral("TradeServerWindowController")));
            if (!list) return;
            saveWindow(*list, "trade-servers.png");
            // The editor of the selected server, from inside its own modal run.
            QTimer::singleShot(400, [] {
                if (auto* editor = static_cast<nuvela::TradeEditServerWindowController*>(
                        visibleTopLevel(QStringLiteral("TradeEditServerWindowController")))) {
                    saveWindow(*editor, "trade-server-edit.png");
                    editor->pressCancel();
                }
            });
            list->pressEdit();
            list->pressCancel();
        });
        dialog->pressServer();
        dialog->passField()->setText(QStringLiteral("demo-password"));
        // A broker whose positions the probe reads (cell 8: the average price).
        const int jsd = dialog->serverBox()->findText(QStringLiteral("jsd"), Qt::MatchContains);
        if (jsd >= 0) dialog->serverBox()->setCurrentIndex(jsd);
        dialog->pressLogin();
        finish(main, *dialog);
    });
    });
}

}  // namespace

int main(int argc, char** argv) {
    nuvela::probe::setFolder(argc, argv);
    return nuvela::runTerminal(argc, argv, [](QWidget& loginWindow) {
        auto* login = loginWindow.findChild<nuvela::LoginView*>();
        auto* press = new QTimer(&loginWindow);
        QObject::connect(press, &QTimer::timeout, [login, press] {
            if (!login->loginButton()->isEnabled()) return;
            press->stop();
            login->loginButton()->click();
        });
        press->start(50);
        whenVisible(QStringLiteral("MainWindow"), 1500, [](QWidget& main) {
            nuvela::ViewManager::getInstance().changeView(8);
            QTimer::singleShot(800, [&main] {
                saveWindow(main, "trade-panel.png");
                QTimer::singleShot(600, [&main] { photographDialog(main); });
                nuvela::ViewManager::getInstance().tradeView()->tradeMainView()->tradeLogin();
            });
        });
    });
}
