// The three chart pages photographed on the running simulator: the terminal's real start
// path, its login button pressed once the form is usable, then in the main window the
// first futures product of the catalogue selected and the time-sharing, K-line and tick
// pages shown in turn through their toolbar commands. Checks that each page's chart fills
// its left and the 316-px column its right edge, and writes <folder>/chart-time-sharing.png,
// chart-kline.png and chart-tick.png. Run by screenshots.sh under a virtual X server.
#include "ProbeSession.h"
#include "charts/ChartPage.h"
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

constexpr int kSettleMs = 1500;            // answers and a few pushes land before the picture

bool gAllPlaced = true;

struct Shot {
    int32_t tag;
    int32_t viewId;
    const char* file;
};
const std::vector<Shot> kShots{{nuvela::kTagTimeSharing, nuvela::kViewTimeSharing, "chart-time-sharing.png"},
                               {nuvela::kTagKLine, nuvela::kViewKLine, "chart-kline.png"},
                               {nuvela::kTagTick, nuvela::kViewTick, "chart-tick.png"}};

// The chart at the left up to the column, the column 316 px wide at the right edge.
bool checkPlacement(const nuvela::ChartPage& page) {
    const int w = page.width();
    const int h = page.height();
    const QRect chart = page.chart()->geometry();
    const QRect column = page.column()->geometry();
    const bool placed = chart == QRect(0, 0, w - nuvela::ChartPage::kColumnWidth, h) &&
                        column == QRect(w - nuvela::ChartPage::kColumnWidth, 0, nuvela::ChartPage::kColumnWidth, h) &&
                        page.chart()->isVisible() && page.column()->isVisible();
    std::printf("page %dx%d: chart %d,%d %dx%d, column %d,%d %dx%d: %s\n", w, h, chart.x(), chart.y(), chart.width(),
                chart.height(), column.x(), column.y(), column.width(), column.height(), placed ? "placed" : "MISPLACED");
    return placed;
}

void photograph(std::size_t index) {
    using namespace nuvela;
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    auto* view = main ? main->findChild<MainView*>() : nullptr;
    if (!view) {
        std::printf("the main view is missing\n");
        QCoreApplication::exit(1);
        return;
    }
    if (index == kShots.size()) {
        QCoreApplication::exit(gAllPlaced ? 0 : 1);
        return;
    }
    const Shot& shot = kShots[index];
    view->onTagAction(shot.tag);
    QTimer::singleShot(kSettleMs, [main, shot, index] {
        auto* page = dynamic_cast<ChartPage*>(ViewManager::getInstance().currentView());
        if (!page || page != ViewManager::getInstance().pageOfView(shot.viewId)) {
            std::printf("%s: the page is not on screen\n", shot.file);
            QCoreApplication::exit(1);
            return;
        }
        gAllPlaced = checkPlacement(*page) && gAllPlaced;
        saveWindow(*main, shot.file);
        photograph(index + 1);
    });
}

void selectAndPhotograph() {
    using namespace nuvela;
    if (!selectFirstFuture()) return;
    photograph(0);
}

}  // namespace

int main(int argc, char** argv) {
    return nuvela::probe::runLoggedIn(argc, argv, selectAndPhotograph);
}
