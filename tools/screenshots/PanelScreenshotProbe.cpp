// The detail-quote panel photographed on the running simulator, in the right-hand column
// of the time-sharing page: the terminal's real start path, its login button pressed, then
// in the main window the first futures product selected and the time-sharing page shown
// through its toolbar command; once the panel holds the quote and the day's deals the
// pushes run a few seconds and <folder>/panel-futures.png is written; the same for the
// first stock (<folder>/panel-stock.png). Run by screenshots.sh under a virtual X server.
#include "charts/ChartPage.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "panels/DetailQuoteView.h"
#include "panels/DetailQuoteViewController.h"
#include "panels/PulsateTableView.h"
#include "shell/LoginView.h"
#include "shell/MainView.h"
#include "shell/Terminal.h"
#include "shell/ViewManager.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace nuvela;

constexpr int kPollMs = 50;
constexpr int kTriesBeforeGivingUp = 600;  // 30 s
constexpr int kLiveMs = 4000;              // pushes running before each picture

QString gFolder;

QWidget* visibleTopLevel(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == objectName && w->isVisible()) return w;
    }
    return nullptr;
}

bool saveWindow(QWidget& window, const QString& name) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect frame = window.frameGeometry();
    QPixmap shot = screen ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()) : QPixmap();
    if (shot.isNull()) shot = window.grab();
    const QString path = gFolder + "/" + name;
    const bool saved = shot.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

void whenReady(const char* what, std::function<bool()> ready, std::function<void()> then,
               int triesLeft = kTriesBeforeGivingUp) {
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

// The panel in the column of the time-sharing page, once that page is on screen.
DetailQuoteViewController* panelOnScreen() {
    auto* page = dynamic_cast<ChartPage*>(ViewManager::getInstance().currentView());
    if (!page || page != ViewManager::getInstance().pageOfView(kViewTimeSharing)) return nullptr;
    auto* panel = dynamic_cast<DetailQuoteView*>(page->column());
    return panel ? &panel->controller() : nullptr;
}

void photograph(const std::vector<ProductPtr>& products, const char* file, std::function<void()> then) {
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    auto* view = main ? main->findChild<MainView*>() : nullptr;
    if (!view || products.empty()) {
        std::printf("%s: no main view or no product\n", file);
        QCoreApplication::exit(1);
        return;
    }
    APData::getInstance().setCurrentSelectProductCode(products.front());
    view->onTagAction(kTagTimeSharing);
    const ProductPtr product = products.front();
    whenReady(
        "the panel with the quote and the day's deals",
        [product] {
            DetailQuoteViewController* panel = panelOnScreen();
            return panel && panel->product() == product && panel->hasQuote() &&
                   !panel->pulsateTableView()->rows().empty();
        },
        [main, file, then] {
            QTimer::singleShot(kLiveMs, [main, file, then] {
                saveWindow(*main, file);
                then();
            });
        });
}

void photographPanels() {
    const CodeTableV3& catalogue = CodeTableV3::getInstance();
    photograph(catalogue.productCodeFutureArray(), "panel-futures.png", [&catalogue] {
        photograph(catalogue.productCodeStockArray(), "panel-stock.png", [] { QCoreApplication::exit(0); });
    });
}

}  // namespace

int main(int argc, char** argv) {
    gFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    return nuvela::runTerminal(argc, argv, [](QWidget& loginWindow) {
        auto* login = loginWindow.findChild<nuvela::LoginView*>();
        whenReady("a usable login form", [login] { return login->loginButton()->isEnabled(); }, [login] {
            login->loginButton()->click();
            whenReady("the main window", [] { return visibleTopLevel(QStringLiteral("MainWindow")) != nullptr; },
                      [] { QTimer::singleShot(1000, photographPanels); });
        });
    });
}
