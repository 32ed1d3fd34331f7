// The detail-quote panel photographed on the running simulator, in the right-hand column
// of the time-sharing page: the terminal's real start path, its login button pressed, then
// in the main window the first futures product selected and the time-sharing page shown
// through its toolbar command; once the panel holds the quote and the day's deals the
// pushes run a few seconds and <folder>/panel-futures.png is written; the same for the
// first stock (<folder>/panel-stock.png). Run by screenshots.sh under a virtual X server.
#include "ProbeSession.h"
#include "charts/ChartPage.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "panels/DetailQuoteView.h"
#include "panels/DetailQuoteViewController.h"
#include "panels/PulsateTableView.h"
#include "shell/MainView.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace nuvela::probe;

using namespace nuvela;

constexpr int kLiveMs = 4000;              // pushes running before each picture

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
    return nuvela::probe::runLoggedIn(argc, argv, photographPanels);
}
