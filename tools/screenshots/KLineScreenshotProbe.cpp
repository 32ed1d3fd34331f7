// The K-line chart photographed on the running simulator: the terminal's real start path,
// its login button pressed once the form is usable, then the first futures product of the
// catalogue on the K-line page in three settings: day candlesticks with KDJ, fifteen-minute
// candlesticks with MACD and the bar box under the cross-hair, and day OHLC bars with BOLL.
// Writes <folder>/kline-day-kdj.png, kline-15min-macd-box.png and kline-ohlc-boll.png.
// Run by screenshots.sh under a virtual X server.
#include "ProbeSession.h"
#include "charts/KLineView.h"
#include "charts/kit/LeftHQView.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/APData.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace nuvela::probe;

constexpr int kSettleMs = 2500;            // the pages of bars and a few pushes land first

bool gAllDrawn = true;

struct Shot {
    int32_t periodType;
    int32_t barStyle;
    int32_t indicatorTag;
    const char* indicatorTitle;
    bool showBox;
    const char* file;
};
const std::vector<Shot> kShots{{21, 1, 31, "KDJ", false, "kline-day-kdj.png"},
                               {16, 1, 20, "MACD", true, "kline-15min-macd-box.png"},
                               {21, 2, 1, "BOLL", false, "kline-ohlc-boll.png"}};

nuvela::KLineView* chart() {
    QWidget* page = nuvela::ViewManager::getInstance().pageOfView(nuvela::kViewKLine);
    return page ? page->findChild<nuvela::KLineView*>() : nullptr;
}

void photograph(std::size_t index) {
    using namespace nuvela;
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    if (!main) {
        std::printf("the main window is missing\n");
        QCoreApplication::exit(1);
        return;
    }
    if (index == kShots.size()) {
        QCoreApplication::exit(gAllDrawn ? 0 : 1);
        return;
    }
    const Shot shot = kShots[index];
    APKLineEx& catalogue = APKLineEx::getInstance();
    catalogue.setCurrentSelectKLineType(shot.barStyle);
    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(shot.periodType));
    ViewManager& views = ViewManager::getInstance();
    views.changeView(kViewKLine);
    views.notifyAction(kActionKLinePeriod, &catalogue, APData::getInstance().currentSelectProductCode());
    KLineView* view = chart();
    if (!view) {
        std::printf("the K-line chart is missing\n");
        QCoreApplication::exit(1);
        return;
    }
    view->chooseIndicator(shot.indicatorTag, QString::fromUtf8(shot.indicatorTitle));
    whenReady("the first page of bars", [view] { return !view->data().busy() && view->pricePane().dataNum() > 0; },
              [main, view, shot, index] {
                  if (view->barBox()->isVisible() != shot.showBox) {
                      // A click shows or hides the box; the pointer stays over a bar.
                      const int32_t bar = view->pricePane().visibleEnd() - 12;
                      const QPointF at(view->pricePane().slotLeft(bar) + 3, 200);
                      QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                       Qt::NoModifier);
                      QCoreApplication::sendEvent(view, &move);
                      QMouseEvent click(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton,
                                        Qt::NoButton, Qt::NoModifier);
                      QCoreApplication::sendEvent(view, &click);
                  }
                  QTimer::singleShot(kSettleMs, [main, view, shot, index] {
                      const bool drawn = view->pricePane().dataNum() > 0;
                      std::printf("%s: %d bars, indicator %s\n", shot.file, view->pricePane().dataNum(),
                                  view->indicatorPane().name());
                      gAllDrawn = drawn && saveWindow(*main, shot.file) && gAllDrawn;
                      photograph(index + 1);
                  });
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
