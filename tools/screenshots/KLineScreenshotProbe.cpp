// The K-line chart photographed on the running simulator: the terminal's real start path,
// its login button pressed once the form is usable, then the first futures product of the
// catalogue on the K-line page in these settings: day candlesticks with the KDJ pane the chart
// starts with ("KDJ(9,3,3)"), then with the cross-hair and the bar box on the newest bar (its
// date at the chart's right edge), the same in the narrowest main window, fifteen-minute
// candlesticks with MACD and the bar box under the cross-hair, and day OHLC bars with BOLL.
// Then the cursor's read-out of KDJ (day bars) and of MACD (fifteen-minute bars) in main
// windows of 1600x1000, 800x600 and 500x300, and day bars with KDJ in short windows of
// 900x360 and 1600x420, the cross-hair on.
// Then the bar box across a period change: shown on one-minute bars, gone after the choice
// of fifteen-minute bars, and shown again there by a click. Then, on the first futures
// product whose prices have two decimals, on thirty-minute and on day bars paged back to
// the oldest bar, every pane of the indicator menu with the bar box showing a bar near the
// oldest; and last the bar box before and after the choice of another product.
// Writes <folder>/kline-day-kdj.png, kline-day-cursor-newest.png,
// kline-day-cursor-newest-narrow.png, kline-15min-macd-box.png, kline-ohlc-boll.png,
// kline-readout-kdj-<w>x<h>.png and kline-readout-macd-<w>x<h>.png for the three sizes,
// kline-short-900x360.png, kline-short-1600x420.png,
// kline-box-before-period-change.png, kline-box-after-period-change.png,
// kline-box-after-period-change-clicked.png, kline-30min-oldest-<pane>.png and
// kline-day-oldest-<pane>.png (one per pane), kline-box-before-product-change.png and
// kline-box-after-product-change.png.
// Run by screenshots.sh under a virtual X server.
#include "ProbeSession.h"
#include "charts/KLineView.h"
#include "charts/kit/LeftHQView.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "shell/MainWindowController.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace nuvela::probe;

constexpr int kSettleMs = 2500;            // the pages of bars and a few pushes land first

bool gAllDrawn = true;

// Where the pointer goes: nowhere, over a bar some way back from the newest (with the box
// shown), or over the newest bar (with the box shown).
enum class Pointer { None, SomeWayBack, Newest };
struct Shot {
    int32_t periodType;
    int32_t barStyle;
    int32_t indicatorTag;
    const char* indicatorTitle;  // null: the pane shown stays
    Pointer pointer;
    QSize window;  // the main window's size for the shot (a zero width or height: as it is)
    const char* file;
};
constexpr int kLeast = nuvela::MainWindowController::kMinimumWidth;
const std::vector<Shot> kShots{
    {21, 1, 0, nullptr, Pointer::None, {}, "kline-day-kdj.png"},
    {21, 1, 0, nullptr, Pointer::Newest, {}, "kline-day-cursor-newest.png"},
    {21, 1, 0, nullptr, Pointer::Newest, {kLeast, 0}, "kline-day-cursor-newest-narrow.png"},
    {16, 1, 20, "MACD", Pointer::SomeWayBack, {}, "kline-15min-macd-box.png"},
    {21, 2, 1, "BOLL", Pointer::None, {}, "kline-ohlc-boll.png"},
    {21, 1, 31, "KDJ", Pointer::SomeWayBack, {1600, 1000}, "kline-readout-kdj-1600x1000.png"},
    {21, 1, 31, "KDJ", Pointer::SomeWayBack, {800, 600}, "kline-readout-kdj-800x600.png"},
    {21, 1, 31, "KDJ", Pointer::SomeWayBack, {500, 300}, "kline-readout-kdj-500x300.png"},
    {16, 1, 20, "MACD", Pointer::SomeWayBack, {1600, 1000}, "kline-readout-macd-1600x1000.png"},
    {16, 1, 20, "MACD", Pointer::SomeWayBack, {800, 600}, "kline-readout-macd-800x600.png"},
    {16, 1, 20, "MACD", Pointer::SomeWayBack, {500, 300}, "kline-readout-macd-500x300.png"},
    {21, 1, 31, "KDJ", Pointer::SomeWayBack, {900, 360}, "kline-short-900x360.png"},
    {21, 1, 31, "KDJ", Pointer::SomeWayBack, {1600, 420}, "kline-short-1600x420.png"}};

nuvela::KLineView* chart() {
    QWidget* page = nuvela::ViewManager::getInstance().pageOfView(nuvela::kViewKLine);
    return page ? page->findChild<nuvela::KLineView*>() : nullptr;
}

void sendPointer(nuvela::KLineView* view, QEvent::Type type, QPointF at);

// Puts the pointer where the shot wants it, the bar box shown there; or hides the box.
void pointAt(nuvela::KLineView* view, Pointer pointer) {
    const nuvela::PricePane& price = view->pricePane();
    if (pointer == Pointer::None) {
        if (view->crossHairOn()) sendPointer(view, QEvent::MouseButtonRelease, QPointF(price.slotLeft(0), 200));
        return;
    }
    const int32_t bar = pointer == Pointer::Newest ? price.visibleEnd() - 1 : price.visibleEnd() - 12;
    // Over the price pane, half way down it.
    const QPointF at(price.slotLeft(bar) + price.cxPerLine() / 2, (20 + price.yOf(price.range().minValue)) / 2);
    sendPointer(view, QEvent::MouseMove, at);
    if (!view->crossHairOn()) sendPointer(view, QEvent::MouseButtonRelease, at);
}

void photographPanes(std::size_t period, std::size_t pane);
void photographPeriodChange();

// The rows of the chart as laid out (the price area and the panes under it) and the
// cursor's read-out as the chart reads it, on standard output.
void reportRows(const nuvela::KLineView& view) {
    const nuvela::IndicatorPane& volume = view.volumePane();
    const nuvela::IndicatorPane& indicator = view.indicatorPane();
    std::printf("  price area 20..%.0f, volume pane %s, indicator pane %.0f..%.0f\n",
                view.pricePane().yOf(view.pricePane().range().minValue),
                volume.shown() ? qPrintable(QStringLiteral("%1..%2").arg(volume.top()).arg(volume.bottom()))
                               : "given way",
                indicator.top(), indicator.bottom());
    if (view.barBox()->isVisible()) {
        const QRect box = view.barBox()->geometry();
        std::printf("  bar box %dx%d at (%d, %d), %d column(s), in a chart of %dx%d\n", box.width(), box.height(), box.x(),
                    box.y(), view.barBox()->form().columns, view.width(), view.height());
    }
    if (view.crossHairBar() < 0) return;
    QStringList items;
    for (const nuvela::ReadOutItem& item : indicator.readOut(view.crossHairBar())) items << item.text;
    std::printf("  read-out: %s\n", qPrintable(items.join(QStringLiteral("  "))));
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
        photographPeriodChange();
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
    if (shot.indicatorTitle) view->chooseIndicator(shot.indicatorTag, QString::fromUtf8(shot.indicatorTitle));
    const QRect restored = main->geometry();
    if (shot.window.width() > 0 || shot.window.height() > 0)
        main->resize(shot.window.width() > 0 ? shot.window.width() : main->width(),
                     shot.window.height() > 0 ? shot.window.height() : main->height());
    whenReady("the first page of bars", [view] { return !view->data().busy() && view->pricePane().dataNum() > 0; },
              [main, view, shot, index, restored] {
                  QTimer::singleShot(kSettleMs, [main, view, shot, index, restored] {
                      pointAt(view, shot.pointer);
                      QTimer::singleShot(300, [main, view, shot, index, restored] {
                          const bool drawn = view->pricePane().dataNum() > 0;
                          std::printf("%s: chart %dx%d, %d bars, indicator %s titled %s, cross-hair time %s\n",
                                      shot.file, view->width(), view->height(), view->pricePane().dataNum(),
                                      view->indicatorPane().name(), qPrintable(view->indicatorPane().title()),
                                      qPrintable(view->crossHairTimeText()));
                          reportRows(*view);
                          gAllDrawn = drawn && saveWindow(*main, shot.file) && gAllDrawn;
                          if (shot.window.width() > 0 || shot.window.height() > 0) main->setGeometry(restored);
                          photograph(index + 1);
                      });
                  });
              });
}

// ---- the bar box across a period change --------------------------------------------------

// Chooses the period on the K-line page, as a period button does, and runs `then` once its
// bars are in and a few pushes landed.
void choosePeriod(int32_t periodType, std::function<void()> then) {
    using namespace nuvela;
    APKLineEx& catalogue = APKLineEx::getInstance();
    catalogue.setCurrentSelectKLineType(1);
    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(periodType));
    ViewManager::getInstance().notifyAction(kActionKLinePeriod, &catalogue,
                                            APData::getInstance().currentSelectProductCode());
    KLineView* view = chart();
    whenReady("the period's bars", [view] { return !view->data().busy() && view->pricePane().dataNum() > 0; },
              [then] { QTimer::singleShot(kSettleMs, then); });
}

// A click over a bar some way back from the newest: shows or hides the box there.
void clickOverABar(nuvela::KLineView* view);

void photographAfterPeriodChange();

// The box shown over a one-minute bar (a click, then its repaint).
void photographPeriodChange() {
    using namespace nuvela;
    KLineView* view = chart();
    choosePeriod(11, [view] {
        if (!view->crossHairOn()) clickOverABar(view);
        QTimer::singleShot(300, [view] {
            std::printf("one-minute bars, the box %s\n", view->barBox()->isVisible() ? "shown" : "hidden");
            gAllDrawn = view->barBox()->isVisible() &&
                        saveWindow(*visibleTopLevel(QStringLiteral("MainWindow")), "kline-box-before-period-change.png") &&
                        gAllDrawn;
            photographAfterPeriodChange();
        });
    });
}

// Fifteen-minute bars chosen: the box is gone; a click shows it with a fifteen-minute bar.
void photographAfterPeriodChange() {
    using namespace nuvela;
    KLineView* view = chart();
    choosePeriod(16, [view] {
        QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
        std::printf("fifteen-minute bars, the box %s\n", view->barBox()->isVisible() ? "shown" : "hidden");
        gAllDrawn = !view->barBox()->isVisible() && saveWindow(*main, "kline-box-after-period-change.png") && gAllDrawn;
        clickOverABar(view);
        QTimer::singleShot(300, [main, view] {
            gAllDrawn = view->barBox()->isVisible() && view->barBox()->periodType() == 16 &&
                        saveWindow(*main, "kline-box-after-period-change-clicked.png") && gAllDrawn;
            // On prices with two decimals (gold), where a label printed as the raw integer
            // would show at once.
            if (selectFirstTwoDecimalFuture()) photographPanes(0, 0);
        });
    });
}

// ---- every indicator pane at the oldest bars ---------------------------------------------

struct Pane {
    int32_t tag;
    const char* name;
};
// The panes of the indicator menu (KDJ under the tag the menu gives it).
const std::vector<Pane> kPanes{{1, "BOLL"},  {2, "CDP"},   {3, "ENV"},  {4, "MIKE"},  {5, "BBIBOLL"}, {6, "Close"},
                               {7, "Open"},  {8, "AV"},    {9, "PBX"},  {10, "MKL"},  {12, "KLNA"},   {13, "KDJ"},
                               {14, "BBI"},  {15, "DMA"},  {16, "DMI"}, {20, "MACD"}, {26, "BIAS"},   {47, "VOL"}};
struct Period {
    int32_t type;
    const char* file;
};
const std::vector<Period> kPeriods{{17, "30min"}, {21, "day"}};

void sendPointer(nuvela::KLineView* view, QEvent::Type type, QPointF at) {
    QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

// Scrolls back, a page at a time, until the oldest bar of the history is the first one shown.
void pageToTheOldest(nuvela::KLineView* view, std::function<void()> then) {
    if (!view->data().busy()) {
        if (view->pricePane().firstLineIndex() == 0 && !view->data().pagingOpen()) {
            then();
            return;
        }
        for (int i = 0; i < 400 && !view->data().busy(); ++i) {
            if (view->pricePane().firstLineIndex() == 0 && !view->data().pagingOpen()) break;
            view->scroll(-1);
        }
    }
    QTimer::singleShot(50, [view, then] { pageToTheOldest(view, then); });
}

void photographProductChange();

void clickOverABar(nuvela::KLineView* view) {
    const int32_t bar = view->pricePane().visibleEnd() - 12;
    const QPointF at(view->pricePane().slotLeft(bar) + 3, 200);
    sendPointer(view, QEvent::MouseMove, at);
    sendPointer(view, QEvent::MouseButtonRelease, at);
}

void photographPanes(std::size_t period, std::size_t pane) {
    using namespace nuvela;
    if (period == kPeriods.size()) {
        photographProductChange();
        return;
    }
    if (pane == kPanes.size()) {
        photographPanes(period + 1, 0);
        return;
    }
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    KLineView* view = chart();
    const auto shoot = [main, view, period, pane] {
        view->chooseIndicator(kPanes[pane].tag, QString::fromUtf8(kPanes[pane].name));
        QTimer::singleShot(300, [main, view, period, pane] {
            const QString file = QStringLiteral("kline-%1-oldest-%2.png").arg(kPeriods[period].file, kPanes[pane].name);
            std::printf("%s: %d bars from bar %d, indicator %s\n", qPrintable(file), view->pricePane().dataNum(),
                        view->pricePane().firstLineIndex(), view->indicatorPane().name());
            gAllDrawn = view->pricePane().firstLineIndex() == 0 && saveWindow(*main, file) && gAllDrawn;
            photographPanes(period, pane + 1);
        });
    };
    if (pane > 0) {
        shoot();
        return;
    }
    APKLineEx& catalogue = APKLineEx::getInstance();
    catalogue.setCurrentSelectKLineType(1);
    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(kPeriods[period].type));
    ViewManager::getInstance().notifyAction(kActionKLinePeriod, &catalogue,
                                            APData::getInstance().currentSelectProductCode());
    whenReady("the first page of bars", [view] { return !view->data().busy() && view->pricePane().dataNum() > 0; },
              [view, shoot] {
                  pageToTheOldest(view, [view, shoot] {
                      // The box and the read-out show a bar near the oldest one.
                      const int32_t bar = std::min(view->pricePane().visibleEnd() - 1, 40);
                      const QPointF at(view->pricePane().slotLeft(bar) + 3, 200);
                      sendPointer(view, QEvent::MouseMove, at);
                      if (!view->crossHairOn()) sendPointer(view, QEvent::MouseButtonRelease, at);
                      shoot();
                  });
              });
}

// The bar box shown on one product, then another product chosen: the box goes.
void photographProductChange() {
    using namespace nuvela;
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    KLineView* view = chart();
    const auto& products = CodeTableV3::getInstance().productCodeFutureArray();
    if (products.size() < 2) {
        std::printf("the catalogue holds one futures product only\n");
        QCoreApplication::exit(1);
        return;
    }
    gAllDrawn = view->barBox()->isVisible() && saveWindow(*main, "kline-box-before-product-change.png") && gAllDrawn;
    APData::getInstance().setCurrentSelectProductCode(products[1]);
    ViewManager::getInstance().notifyAction(kActionProductSelected, {}, products[1]);
    whenReady("the other product's bars", [view] { return !view->data().busy() && view->pricePane().dataNum() > 0; },
              [main, view] {
                  QTimer::singleShot(kSettleMs, [main, view] {
                      std::printf("after the product change the bar box is %s\n",
                                  view->barBox()->isVisible() ? "shown" : "hidden");
                      gAllDrawn = !view->barBox()->isVisible() &&
                                  saveWindow(*main, "kline-box-after-product-change.png") && gAllDrawn;
                      QCoreApplication::exit(gAllDrawn ? 0 : 1);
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
