// The day's deals and minutes as the tick chart and the data-detail page's tick and minute
// tabs show them, photographed on the running simulator: the terminal's real start path,
// its login button pressed once the form is usable, then the first futures product
// selected and the tick page shown through its toolbar command; once the chart holds the
// day's deals the window is written to <folder>/tick-<label>.png. Then the data-detail page
// is shown with its tick tab, and once its rows are in the window is written to
// <folder>/detail-ticks-<label>.png (the newest rows, as the tab opens) and, scrolled to
// its first rows, to <folder>/detail-ticks-top-<label>.png; then with its minute tab, to
// <folder>/detail-minutes-<label>.png and <folder>/detail-minutes-top-<label>.png alike.
// Prints what each page holds: the deals, the first of them, the chart's price range, the
// previous close each tab took, and the minute tab's first and last rows.
// Run by resent-screenshots.sh under a virtual X server, on a stopped market, once for
// clean history answers and once for answers that re-send a deal or repeat minute
// records, so that the two runs' pictures compare pixel for pixel.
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
#include <functional>
#include <string>

namespace {

using namespace nuvela::probe;

constexpr int kSettleMs = 1000;  // the page repaints after its rows are in
constexpr int kTicksTab = 0;
constexpr int kMinutesTab = 1;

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


void reportDetail(const char* tab, const nuvela::DetailView& page) {
    const nuvela::DetailTableModel& model = *page.model();
    std::printf("%s tab: %d rows, previous close %lld\n  first: %s\n  last:  %s\n", tab, model.rowCount(),
                static_cast<long long>(nuvela::APData::getInstance().Fore_Close_Price()), detailRowText(model, 0).c_str(),
                detailRowText(model, model.rowCount() - 1).c_str());
}

// The tab's newest rows as it opens, then its first rows (where a record re-sent ahead of
// the day would stand), then `next`.
void photographDetailTab(QWidget* main, int tab, const char* name, const QString& file, std::function<void()> next) {
    nuvela::DetailView* page = showDataDetailTab(tab);
    if (!page) return;
    whenReady("the data-detail tab's rows", [page] { return page->model()->rowCount() > 0; },
              [main, page, name, file, next] {
        QTimer::singleShot(kSettleMs, [main, page, name, file, next] {
            reportDetail(name, *page);
            if (!saveWindow(*main, file + "-" + gLabel + ".png")) {
                QCoreApplication::exit(1);
                return;
            }
            page->tableView()->scrollToTop();
            QTimer::singleShot(kSettleMs, [main, file, next] {
                if (!saveWindow(*main, file + "-top-" + gLabel + ".png")) {
                    QCoreApplication::exit(1);
                    return;
                }
                next();
            });
        });
    });
}

void photographDetailTabs(QWidget* main) {
    photographDetailTab(main, kTicksTab, "tick", QStringLiteral("detail-ticks"), [main] {
        photographDetailTab(main, kMinutesTab, "minute", QStringLiteral("detail-minutes"),
                            [] { QCoreApplication::exit(0); });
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
                      photographDetailTabs(main);
                  });
              });
}

}  // namespace

int main(int argc, char** argv) {
    gLabel = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("day");
    return nuvela::probe::runLoggedIn(argc, argv, photograph);
}
