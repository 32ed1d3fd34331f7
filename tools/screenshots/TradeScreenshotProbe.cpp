// The trade page photographed on the running simulator: after the quote login, the main
// window with the trade panel open (trade-panel.png); the trade login dialog opened from
// the panel's login button (trade-login.png), with its server box unfolded
// (trade-login-servers.png); the server list it opens (trade-servers.png) and the editor of
// the selected server (trade-server-edit.png); then, once a
// demo account has logged in to the first broker, the main window again
// (trade-panel-login.png); the password page with the new password typed twice
// (trade-password.png); the statement page with the statement of the last week
// (trade-statement.png). Ends the program. Run by screenshots.sh under a virtual X server.
#include "shell/LoginView.h"
#include "shell/Terminal.h"
#include "shell/ViewManager.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APWindow.h"
#include "charts/APTradeView.h"
#include "trade/TradeData.h"
#include "tradeui/TradeBillViewController.h"
#include "tradeui/TradeEditServerWindowController.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradePasswordViewController.h"
#include "tradeui/TradeServerWindowController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

QString gFolder;

bool saveRegion(const QRect& region, const QString& name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0, region.x(), region.y(), region.width(), region.height()) : QPixmap();
    const QString path = gFolder + "/" + name;
    const bool saved = !shot.isNull() && shot.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

bool saveWindow(QWidget& window, const QString& name) { return saveRegion(window.frameGeometry(), name); }

QWidget* visibleTopLevel(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == objectName && w->isVisible()) return w;
    }
    return nullptr;
}

// Calls `then` once the window named so is visible, then waits `settleMs` more.
void whenVisible(const QString& objectName, int settleMs, std::function<void(QWidget&)> then, int triesLeft = 600) {
    if (visibleTopLevel(objectName)) {
        QTimer::singleShot(settleMs, [objectName, then] {
            if (QWidget* shown = visibleTopLevel(objectName)) then(*shown);
        });
        return;
    }
    if (triesLeft == 0) {
        std::printf("%s never appeared\n", qPrintable(objectName));
        QCoreApplication::exit(1);
        return;
    }
    QTimer::singleShot(50, [=] { whenVisible(objectName, settleMs, then, triesLeft - 1); });
}

// The statement page once its answer is shown (or the spinner gave up).
void photographStatement(QWidget& main, nuvela::TradeBillViewController& bill, int triesLeft = 100) {
    if (!bill.statement() && triesLeft > 0) {
        QTimer::singleShot(100, [&main, &bill, triesLeft] { photographStatement(main, bill, triesLeft - 1); });
        return;
    }
    std::printf("statement %s\n", bill.statement() ? "shown" : "not received");
    QTimer::singleShot(300, [&main] {
        saveWindow(main, "trade-statement.png");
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
        photographPages(main);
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
        dialog->pressLogin();
        finish(main, *dialog);
    });
    });
}

}  // namespace

int main(int argc, char** argv) {
    gFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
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
