// The day's deals as the tick chart and the data-detail page's tick tab show them,
// photographed on the running simulator: the terminal's real start path, its login button
// pressed once the form is usable, then the first futures product selected and the tick
// page shown through its toolbar command; once the chart holds the day's deals the window
// is written to <folder>/tick-<label>.png. Then the data-detail page is shown with its
// tick tab, and once its rows are in the window is written to
// <folder>/detail-ticks-<label>.png (the newest rows, as the tab opens) and, scrolled to
// its first rows, to <folder>/detail-ticks-top-<label>.png. Prints what each page holds: the deals, the first of
// them, the chart's price range and the previous close the tick tab took.
// Run by resent-screenshots.sh under a virtual X server, on a stopped market, once for
// clean history answers and once for answers that re-send a deal, so that the two runs'
// pictures compare pixel for pixel.
//   nuvela-screenshot-resent <folder> <label>
#include "ProbeSession.h"
#include "charts/ChartPage.h"
#include "charts/TLineSecView.h"
#include "charts/kit/ChartTimeText.h"
#include "foundation/catalogue/APData.h"
#include "quotelist/DetailTableModel.h"
#include "quotelist/DetailView.h"
#include "shell/MainView.h"
#include "shell/ViewManager.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>

namespace {

using namespace nuvela::probe;

constexpr int kSettleMs = 1000;  // the page repaints after its rows are in
constexpr int kTicksTab = 0;

QString gLabel;

nuvela::TLineSecView* chartOnScreen() {
    auto* page = dynamic_cast<nuvela::ChartPage*>(nuvela::ViewManager::getInstance().currentView());
    return page ? dynamic_cast<nuvela::TLineSecView*>(page->chart()) : nullptr;
}

std::string timeOf(int64_t wireTime) {
    return nuvela::ChartTimeText::format(wireTime, QStringLiteral("HH:mm:ss")).toStdString();
}

void reportChart(const nuvela::TLineSecView& chart) {
    const auto& data = chart.data();
    std::printf("tick chart: %d deals, the first %s at %lld, prices %lld to %lld in the window\n", data.count(),
                timeOf(data.ticks().front().time).c_str(), static_cast<long long>(data.ticks().front().newPrice),
                static_cast<long long>(data.scale().minPrice), static_cast<long long>(data.scale().maxPrice));
}

void reportDetail(const nuvela::DetailView& page) {
    const nuvela::DetailTableModel& model = *page.model();
    std::printf("tick tab: %d rows, the first %s at %s, previous close %lld\n", model.rowCount(),
                model.data(model.index(0, 0), Qt::DisplayRole).toString().toStdString().c_str(),
                model.data(model.index(0, 1), Qt::DisplayRole).toString().toStdString().c_str(),
                static_cast<long long>(nuvela::APData::getInstance().Fore_Close_Price()));
}

void photographTickTab(QWidget* main) {
    nuvela::DetailView* page = showDataDetailTab(kTicksTab);
    if (!page) return;
    whenReady("the tick tab's rows", [page] { return page->model()->rowCount() > 0; }, [main, page] {
        QTimer::singleShot(kSettleMs, [main, page] {
            reportDetail(*page);
            if (!saveWindow(*main, "detail-ticks-" + gLabel + ".png")) {
                QCoreApplication::exit(1);
                return;
            }
            // The first rows, where a deal re-sent ahead of the day would stand.
            page->tableView()->scrollToTop();
            QTimer::singleShot(kSettleMs, [main] {
                QCoreApplication::exit(saveWindow(*main, "detail-ticks-top-" + gLabel + ".png") ? 0 : 1);
            });
        });
    });
}

void photograph() {
    using namespace nuvela;
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    auto* view = main ? main->findChild<MainView*>() : nullptr;
    if (!view) {
        std::printf("no main view\n");
        QCoreApplication::exit(1);
        return;
    }
    if (!selectFirstFuture()) return;
    view->onTagAction(kTagTick);
    whenReady("the day's deals", [] { auto* chart = chartOnScreen(); return chart && !chart->data().empty(); },
              [main] {
                  QTimer::singleShot(kSettleMs, [main] {
                      reportChart(*chartOnScreen());
                      if (!saveWindow(*main, "tick-" + gLabel + ".png")) {
                          QCoreApplication::exit(1);
                          return;
                      }
                      photographTickTab(main);
                  });
              });
}

}  // namespace

int main(int argc, char** argv) {
    gLabel = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("day");
    return nuvela::probe::runLoggedIn(argc, argv, photograph);
}
