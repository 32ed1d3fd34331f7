// The intraday chart photographed on the running simulator: the terminal's real start
// path, its login button pressed once the form is usable, then in the main window a
// futures product selected (the first with a night session for "night", else the first
// without one) and the time-sharing page shown through its toolbar command. Once the
// chart holds the day's minutes and a few pushes have landed, a click on the chart shows
// the cross-hair and the detail box; the window is written to <folder>/<file>. Prints the
// product, the minutes held and the newest minute before and after the pushes it waited
// for. With "sizes", the main window is then set to 1600x1000, 800x600 and 500x300 in
// turn, the cross-hair put on the minute after an axis label, and each written to
// <folder>/intraday-cursor-axis-<w>x<h>.png, the axis labels and the cursor's time printed.
// Run by intraday-screenshots.sh under a virtual X server.
//   nuvela-screenshot-intraday <folder> <file> day|night [sizes]
#include "ProbeSession.h"
#include "charts/ChartPage.h"
#include "charts/TLineView.h"
#include "charts/kit/ChartTimeText.h"
#include "marketday/SessionLayout.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "foundation/catalogue/Period.h"
#include "shell/MainView.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace nuvela::probe;

constexpr int kPushesMs = 4000;  // pushes land on the loaded day before the picture (NUVELA_SHOTS_WAIT_MS)

QString gFile;
bool gNight = false;
bool gSizes = false;
const std::vector<QSize> kSizes{{1600, 1000}, {800, 600}, {500, 300}};

nuvela::TLineView* chartOnScreen() {
    auto* page = dynamic_cast<nuvela::ChartPage*>(nuvela::ViewManager::getInstance().currentView());
    return page ? dynamic_cast<nuvela::TLineView*>(page->chart()) : nullptr;
}

std::string newest(const nuvela::TLineView& chart) {
    if (chart.minutes().empty()) return "none";
    return nuvela::ChartTimeText::format(chart.minutes().minutes().back().time, QStringLiteral("yyyy-MM-dd HH:mm"))
        .toStdString();
}

// The last axis label with a minute of the day after it: the cross-hair goes there.
int32_t minuteAfterALabel(const nuvela::TLineView& chart, const nuvela::IntradayScene& scene) {
    int32_t found = chart.minutes().count() - 1;
    for (int32_t slot = 0; slot + 1 < chart.minutes().count(); ++slot) {
        const QString text = QString::fromStdString(chart.minutes().labelOfSlot(slot));
        for (const nuvela::SceneText& label : scene.axisTexts())
            if (label.text == text) found = slot + 1;
    }
    return found;
}

// In a main window of each size in turn, the cross-hair on the minute after an axis label.
void photographSizes(QWidget* main) {
    using namespace nuvela;
    photographAtSizes(
        *main, kSizes, QStringLiteral("intraday-cursor-axis"),
        [] {
            TLineView* chart = chartOnScreen();
            const int32_t slot = minuteAfterALabel(*chart, chart->scene());
            QTest::mouseMove(chart, QPoint(static_cast<int>(chart->scene().xOf(slot) + 0.5), chart->height() / 3));
        },
        [main] {
            TLineView* chart = chartOnScreen();
            QStringList axis;
            for (const SceneText& label : chart->scene().axisTexts()) axis << label.text;
            const std::optional<int32_t> slot = chart->crossSlot();
            std::printf("window %dx%d, chart %dx%d: axis %s; cross-hair on %s\n", main->width(), main->height(),
                        chart->width(), chart->height(), qPrintable(axis.join(' ')),
                        slot ? qPrintable(ChartTimeText::format(
                                   chart->minutes().minutes()[static_cast<std::size_t>(*slot)].time, QStringLiteral("HH:mm")))
                             : "nothing");
        },
        [] { QCoreApplication::exit(0); });
}

void photograph() {
    using namespace nuvela;
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    auto* view = main ? main->findChild<MainView*>() : nullptr;
    ProductPtr chosen;
    for (const ProductPtr& product : CodeTableV3::getInstance().productCodeFutureArray()) {
        if (product && product->period() && SessionLayout(*product->period()).hasNightSession() == gNight) {
            chosen = product;
            break;
        }
    }
    if (!view || !chosen) {
        std::printf("no main view or no %s product\n", gNight ? "night" : "day");
        QCoreApplication::exit(1);
        return;
    }
    std::printf("product %s (%s)\n", chosen->Name().c_str(), chosen->Alias().c_str());
    APData::getInstance().setCurrentSelectProductCode(chosen);
    view->onTagAction(kTagTimeSharing);
    whenReady("the day's minutes", [] { auto* chart = chartOnScreen(); return chart && !chart->minutes().empty(); },
              [main] {
                  TLineView* chart = chartOnScreen();
                  std::printf("loaded %d minutes, newest %s, newest price %lld\n", chart->minutes().count(),
                              newest(*chart).c_str(), static_cast<long long>(chart->minutes().minutes().back().newPrice));
                  const int wait = qEnvironmentVariableIsSet("NUVELA_SHOTS_WAIT_MS")
                                       ? qEnvironmentVariableIntValue("NUVELA_SHOTS_WAIT_MS")
                                       : kPushesMs;
                  QTimer::singleShot(wait, [main] {
                      TLineView* chart = chartOnScreen();
                      std::printf("after pushes %d minutes, newest %s, newest price %lld\n", chart->minutes().count(),
                                  newest(*chart).c_str(),
                                  static_cast<long long>(chart->minutes().minutes().back().newPrice));
                      // The cross-hair on a minute at two thirds of the day so far.
                      const int slot = chart->minutes().count() * 2 / 3;
                      const qreal step = IntradayScene::stepFor(chart->width(), chart->minutes().slotCount());
                      const QPoint point(static_cast<int>(IntradayScene::kSide + slot * step + 0.5),
                                         chart->height() / 3);
                      QTest::mouseMove(chart, point);
                      QTest::mouseClick(chart, Qt::LeftButton, {}, point);
                      QTimer::singleShot(300, [main] {
                          if (!saveWindow(*main, gFile)) {
                              QCoreApplication::exit(1);
                              return;
                          }
                          if (gSizes) photographSizes(main);
                          else QCoreApplication::exit(0);
                      });
                  });
              });
}

}  // namespace

int main(int argc, char** argv) {
    gFile = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("intraday.png");
    gNight = argc > 3 && std::string(argv[3]) == "night";
    gSizes = argc > 4 && std::string(argv[4]) == "sizes";
    return nuvela::probe::runLoggedIn(argc, argv, photograph);
}
