// The tick chart photographed on the running simulator: the terminal's real start path,
// its login button pressed once the form is usable, then in the main window the first
// futures product selected and the tick page shown through its toolbar command. Once the
// chart holds the day's deals and some pushes have landed, the window is written to
// <folder>/tick-day.png; then, in main windows of 1600x1000, 800x600 and 500x300 in turn,
// with the cross-hair on the deal after an axis label, to
// <folder>/tick-cursor-axis-<w>x<h>.png (the axis labels and the cursor's time printed);
// then, in the window as it was, the chart is zoomed in by the wheel, the pointer put on a
// deal and clicked to show the cross-hair and the detail box, and the window is written to
// <folder>/tick-zoomed.png. Last the first futures product with two decimals (gold, whose
// rows are a fraction of a tick and a few thousandths of a percent apart) is chosen and,
// once its deals and some pushes have landed, written to <folder>/tick-two-decimals.png.
// Prints the product, the deals held and the window before and after. Run by
// tick-screenshots.sh under a virtual X server.
//   nuvela-screenshot-tick <folder>
#include "ProbeSession.h"
#include "charts/ChartPage.h"
#include "charts/TLineSecView.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/LeftDetView.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "shell/MainView.h"
#include "shell/MainWindowActionDelegate.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace nuvela::probe;

constexpr int kPushesMs = 4000;            // pushes land on the loaded day before the picture
constexpr int kZoomSteps = 40;             // wheel steps in: 190 deals down to 30
const std::vector<QSize> kSizes{{1600, 1000}, {800, 600}, {500, 300}};

nuvela::TLineSecView* chartOnScreen() {
    auto* page = dynamic_cast<nuvela::ChartPage*>(nuvela::ViewManager::getInstance().currentView());
    return page ? dynamic_cast<nuvela::TLineSecView*>(page->chart()) : nullptr;
}

void report(const char* when, const nuvela::TLineSecView& chart) {
    const auto& data = chart.data();
    const auto time = [&](int32_t i) {
        return nuvela::ChartTimeText::format(data.ticks()[static_cast<std::size_t>(i)].time, QStringLiteral("HH:mm:ss"))
            .toStdString();
    };
    std::printf("%s: %d deals from %s to %s, window %d..%d, newest price %lld\n", when, data.count(), time(0).c_str(),
                time(data.count() - 1).c_str(), data.first(), data.end(),
                static_cast<long long>(data.ticks().back().newPrice));
}

// The percent scale of a product whose rows are a fraction of a tick apart.
void photographTwoDecimals(QWidget* main) {
    using namespace nuvela;
    if (!selectFirstTwoDecimalFuture()) return;
    const ProductPtr gold = APData::getInstance().currentSelectProductCode();
    ViewManager::getInstance().notifyAction(kActionProductSelected, {}, gold);
    if (!chartOnScreen()->data().empty()) {
        std::printf("the chart kept the other product's deals\n");
        QCoreApplication::exit(1);
        return;
    }
    whenReady("the two-decimal product's deals", [] { return !chartOnScreen()->data().empty(); }, [main] {
        report("loaded", *chartOnScreen());
        QTimer::singleShot(kPushesMs, [main] {
            report("after pushes", *chartOnScreen());
            QCoreApplication::exit(saveWindow(*main, "tick-two-decimals.png") ? 0 : 1);
        });
    });
}

void zoomAndPoint(QWidget* main);

// The deal after the last axis label but one: the cross-hair goes there; on an axis of one
// label (the narrowest chart), the deal at two thirds of the window.
int32_t dealAfterALabel(const nuvela::TickScene& scene, const nuvela::TickChartData& data) {
    const auto& labels = scene.axisSpans();
    if (labels.size() < 2) return data.first() + data.windowCount() * 2 / 3;
    const nuvela::LabelPlace::Span& label = labels[labels.size() - 2];
    const std::optional<int32_t> under = scene.tickAt(label.left + label.width / 2);
    return std::min(under.value_or(data.first()) + 1, data.end() - 1);
}

// In a main window of each size in turn, the cross-hair on the deal after an axis label;
// then the window as it was, zoomed in.
void photographSizes(QWidget* main) {
    using namespace nuvela;
    const QRect restored = main->geometry();
    photographAtSizes(
        *main, kSizes, QStringLiteral("tick-cursor-axis"),
        [] {
            TLineSecView* chart = chartOnScreen();
            const int32_t tick = dealAfterALabel(chart->scene(), chart->data());
            const QPoint point(static_cast<int>(chart->scene().xOfTick(tick) + 0.5), chart->height() / 3);
            QTest::mouseMove(chart, point);
            if (chart->detailBox()->isHidden()) QTest::mouseClick(chart, Qt::LeftButton, {}, point);
        },
        [main] {
            TLineSecView* chart = chartOnScreen();
            QStringList axis;
            for (const TickScene::Text& text : chart->scene().texts())
                if (text.topLeft.y() == chart->scene().volumeBottom()) axis << text.text;
            const std::optional<int32_t> tick = chart->pointedTick();
            std::printf("window %dx%d, chart %dx%d: axis %s; cross-hair on %s\n", main->width(), main->height(),
                        chart->width(), chart->height(), qPrintable(axis.join(' ')),
                        tick ? qPrintable(ChartTimeText::format(chart->data().ticks()[static_cast<std::size_t>(*tick)].time,
                                                                QStringLiteral("HH:mm:ss")))
                             : "nothing");
        },
        [main, restored] {
            main->setGeometry(restored);
            QTimer::singleShot(500, [main] { zoomAndPoint(main); });
        });
}

void zoomAndPoint(QWidget* main) {
    using namespace nuvela;
    TLineSecView* chart = chartOnScreen();
    const QPointF centre(chart->width() / 2.0, chart->height() / 3.0);
    for (int i = 0; i < kZoomSteps; ++i) {
        QWheelEvent wheel(centre, chart->mapToGlobal(centre), QPoint(), QPoint(0, TLineSecView::kWheelStep), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart, &wheel);
    }
    report("zoomed", *chart);
    // The cross-hair on a deal at two thirds of the window.
    const int32_t tick = chart->data().first() + chart->data().windowCount() * 2 / 3;
    const QPoint point(static_cast<int>(chart->scene().xOfTick(tick)), chart->height() / 3);
    QTest::mouseMove(chart, point);
    if (chart->detailBox()->isHidden()) QTest::mouseClick(chart, Qt::LeftButton, {}, point);
    QTimer::singleShot(300, [main] {
        if (!saveWindow(*main, "tick-zoomed.png")) {
            QCoreApplication::exit(1);
            return;
        }
        photographTwoDecimals(main);
    });
}

void photograph() {
    using namespace nuvela;
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    auto* view = main ? main->findChild<MainView*>() : nullptr;
    const auto& futures = CodeTableV3::getInstance().productCodeFutureArray();
    const ProductPtr chosen = futures.empty() ? nullptr : futures.front();
    if (!view || !chosen) {
        std::printf("no main view or no futures product\n");
        QCoreApplication::exit(1);
        return;
    }
    std::printf("product %s (%s)\n", chosen->Name().c_str(), chosen->Alias().c_str());
    APData::getInstance().setCurrentSelectProductCode(chosen);
    view->onTagAction(kTagTick);
    whenReady("the day's deals", [] { auto* chart = chartOnScreen(); return chart && !chart->data().empty(); },
              [main] {
                  report("loaded", *chartOnScreen());
                  QTimer::singleShot(kPushesMs, [main] {
                      report("after pushes", *chartOnScreen());
                      if (!saveWindow(*main, "tick-day.png")) {
                          QCoreApplication::exit(1);
                          return;
                      }
                      photographSizes(main);
                  });
              });
}

}  // namespace

int main(int argc, char** argv) {
    return nuvela::probe::runLoggedIn(argc, argv, photograph);
}
