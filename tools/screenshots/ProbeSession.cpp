/*
 * Drives the terminal from timers on its own event loop, so a screenshot program presses buttons
 * and takes pictures while the terminal runs. A step is a callback: the waiting functions return
 * at once, look again by single-shot timers and call the next step when their condition holds, so
 * code written after such a call runs before the step does. runLoggedIn comes first, because it
 * sets the picture folder and brings the main window up. Failures are mostly printed and followed
 * by QCoreApplication::exit(1), which only asks the loop to end, so the functions still return and
 * callers must check for false or null.
 */
#include "ProbeSession.h"

#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "charts/APTradeView.h"
#include "foundation/TradeSite.h"
#include "quotelist/DetailTableModel.h"
#include "quotelist/DetailView.h"
#include "shell/LoginView.h"
#include "shell/MainWindowController.h"
#include "shell/Terminal.h"
#include "shell/ViewManager.h"
#include "shell/kit/APButton.h"
#include "trade/TradeData.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/ColorButtonCell.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeOrderViewController.h"
#include "shell/kit/APWindow.h"
#include "shell/kit/TabsView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace nuvela::probe {

namespace {

// Together with the number of tries this sets the time limits: 600 tries in whenReady come to
// about 30 seconds, 200 in answerAlert to about 10, plus the time the looks themselves take.
constexpr int kPollMs = 50;
constexpr int kSettleAfterLoginMs = 1000;

// A static inside a function is built on first use, so the folder is valid whichever function asks
// first, and the reference handed out by folder() stays good until the program ends.
QString& folderSlot() {
    static QString folder = QStringLiteral(".");
    return folder;
}

}  // namespace

const QString& folder() { return folderSlot(); }

void setFolder(int argc, char** argv) {
    folderSlot() = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
}

QWidget* visibleTopLevel(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == objectName && w->isVisible()) return w;
    }
    return nullptr;
}

namespace {

// A null picture counts as a failed write, so callers can pass on whatever the grab gave without
// testing it.
bool savePicture(const QPixmap& shot, const QString& name) {
    const QString path = folder() + "/" + name;
    const bool saved = !shot.isNull() && shot.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// The screen's picture of a region, or none where the screen does not hold all of it.
QPixmap screenPicture(const QRect& region) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // The null picture is the sign for callers to render the widgets themselves. A window 1600
    // wide on a screen 1280 wide takes that way, since a grab would lose its right part.
    if (!screen || !screen->geometry().contains(region)) return {};
    return screen->grabWindow(0, region.x(), region.y(), region.width(), region.height());
}

}  // namespace

bool saveWindow(QWidget& window, const QString& name) {
    QPixmap shot = screenPicture(window.frameGeometry());
    // The window's own rendering has no window manager frame, so this picture can be smaller than
    // one taken from the screen.
    if (shot.isNull()) shot = window.grab();
    return savePicture(shot, name);
}

bool saveWindowWith(QWidget& window, QWidget& over, const QString& name) {
    const QRect region = window.frameGeometry().united(over.frameGeometry());
    QPixmap shot = screenPicture(region);
    if (shot.isNull()) {
        shot = QPixmap(region.size());
        shot.fill(Qt::black);
        QPainter painter(&shot);
        // The region starts at the outer frames but grab() gives only the inside, so each picture
        // is placed by geometry(), not frameGeometry(). With the region starting at (100,100) and
        // the window's inside at (104,124), it is drawn at (4,24), and the frame's place stays
        // black. The second window is drawn last to lie on top.
        painter.drawPixmap(window.geometry().topLeft() - region.topLeft(), window.grab());
        painter.drawPixmap(over.geometry().topLeft() - region.topLeft(), over.grab());
    }
    return savePicture(shot, name);
}

bool saveRegion(const QRect& region, const QString& name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // There is no fallback to a widget's own rendering here, as a bare region belongs to no
    // widget.
    return savePicture(screen ? screen->grabWindow(0, region.x(), region.y(), region.width(), region.height()) : QPixmap(),
                       name);
}

QMessageBox* visibleAlert() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

void answerAlert(const QString& button, QWidget* window, const QString& shot, int triesLeft) {
    QMessageBox* box = visibleAlert();
    if (!box) {
        // Because the wait is made of timers, this can be called before the step that opens a
        // modal box: the box's own event loop runs them. Giving up here does not end the program.
        if (triesLeft > 0)
            QTimer::singleShot(kPollMs, [=] { answerAlert(button, window, shot, triesLeft - 1); });
        else
            std::printf("no alert to answer %s\n", qPrintable(button));
        return;
    }
    QTimer::singleShot(400, [button, window, shot] {
        // The box is looked up again because it may have closed during the 400 ms, and a pointer
        // kept from before could then be dangling.
        QMessageBox* shown = visibleAlert();
        if (!shown) return;
        // The picture has to come before the click, which normally closes the box. The button's
        // text must match exactly, including any mnemonic ampersand.
        if (window && !shot.isEmpty()) saveRegion(window->frameGeometry().united(shown->frameGeometry()), shot);
        for (QAbstractButton* pressable : shown->buttons())
            if (pressable->text() == button) pressable->click();
    });
}

bool logInToTradeServer(const QString& server, const QString& user) {
    auto* dialog = qobject_cast<TradeLoginWindowController*>(visibleTopLevel(QStringLiteral("TradeLoginWindowController")));
    if (!dialog) {
        std::printf("the trade login dialog never appeared\n");
        return false;
    }
    const int chosen = dialog->serverBox()->findText(server, Qt::MatchContains);
    if (chosen < 0) {
        std::printf("no %s broker in the server list\n", qPrintable(server));
        // The caller is held inside the dialog's modal run, so leaving the dialog open would keep
        // it waiting.
        dialog->pressCancel();
        return false;
    }
    dialog->serverBox()->setCurrentIndex(chosen);
    dialog->nameField()->setText(user);
    dialog->passField()->setText(QStringLiteral("demo-password"));
    dialog->pressLogin();
    return true;
}

void logInToSimulatedHs(std::function<void()> loggedIn) {
    ViewManager& manager = ViewManager::getInstance();
    manager.changeView(kViewTradeToggle);
    QTimer::singleShot(600, [&manager, loggedIn] {
        if (const char* port = std::getenv("NUVELA_SHOTS_TRADE_RETURN_PORT")) {
            // The port is set on the sites before the login dialog runs, so that it is in place
            // when the login starts.
            for (const auto& site : TradeSite::getInstance().array())
                if (site && site->type() == "hs" && site->protocol() == "http") site->setReturnPort(std::string(port));
        }
        // This must be queued before tradeLogin(), which does not return while the dialog is open;
        // the timer fires inside the dialog's event loop and fills it in.
        QTimer::singleShot(300, [] { logInToTradeServer(QStringLiteral("hs HTTP"), QStringLiteral("8003")); });
        manager.tradeView()->tradeMainView()->tradeLogin();  // modal
        // The result of logInToTradeServer is not used: a missing dialog, a missing broker and a
        // refused login all show up here as no login.
        if (!TradeData::getInstance().isLogin()) {
            std::printf("trade login not in force\n");
            QCoreApplication::exit(1);
            return;
        }
        loggedIn();
    });
}

namespace {

using SizeShot = std::function<void(const QString& size, std::function<void()> next)>;

// Handles one size per call and goes on only when `shot` calls the step it was given; a `shot`
// that never does so stops the chain and `then` is not reached. `main` is held by reference across
// the timers and must outlive them.
void shootFromSize(QWidget& main, int settleMs, std::size_t index, const QRect& restored, const SizeShot& shot,
                   const std::function<void()>& then) {
    static const QSize kSizes[] = {{1600, 1000}, {800, 600}, {MainWindowController::kMinimumWidth, MainWindowController::kMinimumHeight}};
    if (index == std::size(kSizes)) {
        main.setGeometry(restored);
        then();
        return;
    }
    const QSize size = kSizes[index];
    main.resize(size);
    QTimer::singleShot(settleMs, [&main, settleMs, index, restored, shot, then, size] {
        std::printf("main window %dx%d\n", main.width(), main.height());
        // The name is made from the size asked for, while the line above prints the size the
        // window really took, so a difference between the two can be seen in the output.
        shot(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
             [&main, settleMs, index, restored, shot, then] { shootFromSize(main, settleMs, index + 1, restored, shot, then); });
    });
}

}  // namespace

void atEachWindowSize(QWidget& main, int settleMs, SizeShot shot, std::function<void()> then) {
    // The geometry is read once, before the first resize, and carried through all the steps; read
    // later it would be one of the test sizes.
    shootFromSize(main, settleMs, 0, main.geometry(), shot, then);
}

void whenReady(const char* what, std::function<bool()> ready, std::function<void()> then, int triesLeft) {
    // The condition is tested before any waiting, so `then` may run before whenReady returns.
    if (ready()) {
        then();
        return;
    }
    if (triesLeft == 0) {
        std::printf("%s never happened\n", what);
        QCoreApplication::exit(1);
        return;
    }
    QTimer::singleShot(kPollMs, [=] { whenReady(what, ready, then, triesLeft - 1); });
}

void photographAtSizes(QWidget& window, std::vector<QSize> sizes, const QString& stem, std::function<void()> arrange,
                       std::function<void()> report, std::function<void()> then) {
    if (sizes.empty()) {
        then();
        return;
    }
    const QSize size = sizes.front();
    // `sizes` is this call's own copy, and the shortened list is handed to the next call, so the
    // caller's list stays whole.
    sizes.erase(sizes.begin());
    window.resize(size);
    // Capturing the reference with [=] would try to copy the widget, which Qt forbids; a pointer
    // can be copied into the timers.
    QWidget* shown = &window;
    QTimer::singleShot(500, [=] {
        // The wait after `arrange` lets the event loop carry out layout and painting before
        // `report` measures.
        arrange();
        QTimer::singleShot(300, [=] {
            report();
            if (!saveWindow(*shown, QStringLiteral("%1-%2x%3.png").arg(stem).arg(size.width()).arg(size.height()))) {
                QCoreApplication::exit(1);
                return;
            }
            photographAtSizes(*shown, sizes, stem, arrange, report, then);
        });
    });
}

void whenVisible(const QString& objectName, int settleMs, std::function<void(QWidget&)> then, int triesLeft) {
    if (visibleTopLevel(objectName)) {
        QTimer::singleShot(settleMs, [objectName, then] {
            // The name is looked up afresh, since the window may close while settling; `then` is
            // not called in that case.
            if (QWidget* shown = visibleTopLevel(objectName)) then(*shown);
        });
        return;
    }
    if (triesLeft == 0) {
        std::printf("%s never appeared\n", qPrintable(objectName));
        QCoreApplication::exit(1);
        return;
    }
    QTimer::singleShot(kPollMs, [=] { whenVisible(objectName, settleMs, then, triesLeft - 1); });
}

bool selectFirstTwoDecimalFuture() {
    for (const ProductPtr& product : CodeTableV3::getInstance().productCodeFutureArray()) {
        // Null entries are skipped, and the first match in catalogue order wins.
        if (product && product->Dot() == 2) {
            std::printf("product %s (%s), two decimals\n", product->Name().c_str(), product->Alias().c_str());
            APData::getInstance().setCurrentSelectProductCode(product);
            return true;
        }
    }
    std::printf("the catalogue holds no futures product with two decimals\n");
    QCoreApplication::exit(1);
    return false;
}

bool selectFirstFuture() {
    const auto& products = CodeTableV3::getInstance().productCodeFutureArray();
    if (products.empty()) {
        std::printf("the catalogue holds no futures product\n");
        QCoreApplication::exit(1);
        return false;
    }
    APData::getInstance().setCurrentSelectProductCode(products.front());
    return true;
}

DetailView* showDataDetailTab(int tab) {
    ViewManager& manager = ViewManager::getInstance();
    manager.changeView(kViewDataDetail);
    auto* page = dynamic_cast<DetailView*>(manager.pageOfView(kViewDataDetail));
    // The cast gives null both for no page and for a page of another type.
    if (!page) {
        std::printf("the data-detail page is missing\n");
        QCoreApplication::exit(1);
        return nullptr;
    }
    page->tabView()->clickAction(tab);
    return page;
}

TradeOrderWindowController* orderWindow() {
    auto* window = qobject_cast<TradeOrderWindowController*>(
        visibleTopLevel(QStringLiteral("TradeOrderWindowController")));
    if (!window) {
        std::printf("the order window never appeared\n");
        QCoreApplication::exit(1);
    }
    return window;
}

void fillTicket(TradeOrderWindowController* window, bool keepOpen, std::function<void()> then) {
    TradeOrderViewController& ticket = *window->ticket();
    if (ticket.marketBox()->count() == 0) {
        std::printf("no tradable codes\n");
        window->reject();
        return;
    }
    ticket.checkBt()->setChecked(keepOpen);
    ticket.marketBox()->setCurrentIndex(0);
    // setCurrentIndex(0) signals no change when the first entry is already current, so the choice
    // is passed on directly.
    ticket.marketChosen(0);
    // Text on the ask button is taken as the sign that the quote came. The ticket is held by
    // reference, so the order window must live until the wait ends.
    whenReady("the product's quote", [&ticket] { return !ticket.sellJiaBt()->text().isEmpty(); },
              [&ticket, then = std::move(then)] {
                  ticket.sellJiaBt()->click();  // the ask: the broker fills it once it takes it
                  ticket.numBox()->setEditText(QStringLiteral("1"));
                  then();
              });
}

std::string detailRowText(const DetailTableModel& model, int row) {
    std::string text;
    for (int column = 0; column < model.columnCount(); ++column) {
        // An empty cell still gets its blank: "a", "" and "b" give "a", two blanks, then "b".
        if (column > 0) text += ' ';
        text += model.data(model.index(row, column), Qt::DisplayRole).toString().toStdString();
    }
    return text;
}

int runLoggedIn(int argc, char** argv, std::function<void()> loggedIn) {
    setFolder(argc, argv);
    return runTerminal(argc, argv, [loggedIn](QWidget& loginWindow) {
        auto* login = loginWindow.findChild<LoginView*>();
        // The waits are nested because the main window can only be looked for after the click, and
        // the click needs an enabled button.
        whenReady("a usable login form", [login] { return login->loginButton()->isEnabled(); }, [login, loggedIn] {
            login->loginButton()->click();
            whenReady("the main window", [] { return visibleTopLevel(QStringLiteral("MainWindow")) != nullptr; },
                      [loggedIn] { QTimer::singleShot(kSettleAfterLoginMs, loggedIn); });
        });
    });
}

}  // namespace nuvela::probe
