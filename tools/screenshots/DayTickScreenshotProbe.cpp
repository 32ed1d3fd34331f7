// The per-price volume page and the transaction statistics photographed on the running
// simulator: the terminal's real start path, its login button pressed, then in the main
// window the first futures product selected; its per-price page shown through the toolbar
// command, photographed once the day is loaded and the pushes ran a few seconds
// (<folder>/sellbuy-page1.png), then after a click on the next-page button
// (sellbuy-page2.png); then the statistics page in open/close mode (statistics-openclose.png)
// and, after a secondary click, in long/short mode (statistics-longshort.png); then both
// pages again for the first futures product quoted with two decimals (gold, priced over
// 600.00: sellbuy-dot2.png, statistics-dot2.png in the mode last chosen and
// statistics-dot2-other-mode.png), whose prices are wider than the
// statistics ladder's label. Run by screenshots.sh under a virtual X server.
// Given a label after the folder, it shows only the statistics page of the first futures
// product and photographs it once its day's load has ended, complete with rows or failed
// (statistics-<label>.png), saying which and how many deals it holds; dayload-screenshots.sh
// runs it so against simulators whose day grows while it is asked, or whose exchange is cut.
#include "ProbeSession.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "panels/SellBuyPriceView.h"
#include "panels/TransactionStatisticsView.h"
#include "shell/MainView.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

using namespace nuvela::probe;

using namespace nuvela;

constexpr int kLiveMs = 3000;              // pushes running before the first picture of a page

template <class Page>
Page* pageOnScreen(int32_t viewId) {
    ViewManager& manager = ViewManager::getInstance();
    if (manager.currentView() != manager.pageOfView(viewId)) return nullptr;
    return dynamic_cast<Page*>(manager.currentView());
}

void later(int ms, std::function<void()> step) { QTimer::singleShot(ms, std::move(step)); }

// The first futures product quoted with two decimals, on both pages.
void photographTwoDecimals(QWidget* main) {
    auto* view = main->findChild<MainView*>();
    if (!selectFirstTwoDecimalFuture()) return;
    view->onTagAction(kTagSellBuy);
    whenReady(
        "the per-price table of the two-decimal product",
        [] {
            auto* page = pageOnScreen<SellBuyPriceView>(kViewSellBuy);
            return page && page->dayTicks().state() == DayTickLoad::State::Complete && !page->rows().empty();
        },
        [main, view] {
            later(kLiveMs, [main, view] {
                saveWindow(*main, "sellbuy-dot2.png");
                view->onTagAction(kTagStatistics);
                whenReady(
                    "the statistics of the two-decimal product",
                    [] {
                        auto* page = pageOnScreen<TransactionStatisticsView>(kViewStatistics);
                        return page && page->dayTicks().state() == DayTickLoad::State::Complete &&
                               !page->rows().empty();
                    },
                    [main] {
                        later(kLiveMs, [main] {
                            saveWindow(*main, "statistics-dot2.png");
                            // The other mode too (the mode chosen earlier is kept).
                            auto* page = pageOnScreen<TransactionStatisticsView>(kViewStatistics);
                            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(100, 100),
                                                   page->mapToGlobal(QPoint(100, 100)));
                            QCoreApplication::sendEvent(page, &menu);
                            later(1500, [main] {
                                saveWindow(*main, "statistics-dot2-other-mode.png");
                                QCoreApplication::exit(0);
                            });
                        });
                    });
            });
        });
}

void photographStatistics(QWidget* main, MainView* view) {
    view->onTagAction(kTagStatistics);
    whenReady(
        "the statistics with the day's rows",
        [] {
            auto* page = pageOnScreen<TransactionStatisticsView>(kViewStatistics);
            return page && page->dayTicks().state() == DayTickLoad::State::Complete && !page->rows().empty();
        },
        [main] {
            later(kLiveMs, [main] {
                saveWindow(*main, "statistics-openclose.png");
                auto* page = pageOnScreen<TransactionStatisticsView>(kViewStatistics);
                QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(100, 100), page->mapToGlobal(QPoint(100, 100)));
                QCoreApplication::sendEvent(page, &menu);
                later(1500, [main] {
                    saveWindow(*main, "statistics-longshort.png");
                    photographTwoDecimals(main);
                });
            });
        });
}

void photographPages() {
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    auto* view = main ? main->findChild<MainView*>() : nullptr;
    const auto& futures = CodeTableV3::getInstance().productCodeFutureArray();
    if (!view || futures.empty()) {
        std::printf("no main view or no product\n");
        QCoreApplication::exit(1);
        return;
    }
    APData::getInstance().setCurrentSelectProductCode(futures.front());
    view->onTagAction(kTagSellBuy);
    whenReady(
        "the per-price table with the day's rows",
        [] {
            auto* page = pageOnScreen<SellBuyPriceView>(kViewSellBuy);
            return page && page->dayTicks().state() == DayTickLoad::State::Complete && !page->rows().empty();
        },
        [main, view] {
            later(kLiveMs, [main, view] {
                saveWindow(*main, "sellbuy-page1.png");
                auto* page = pageOnScreen<SellBuyPriceView>(kViewSellBuy);
                const QPointF at = page->nextPageButton().center();
                QMouseEvent press(QEvent::MouseButtonPress, at, page->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QMouseEvent release(QEvent::MouseButtonRelease, at, page->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(page, &press);
                QCoreApplication::sendEvent(page, &release);
                later(1000, [main, view] {
                    saveWindow(*main, "sellbuy-page2.png");
                    photographStatistics(main, view);
                });
            });
        });
}

// The statistics page alone, photographed once its load has ended.
void photographEndedLoad(const QString& label) {
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    auto* view = main ? main->findChild<MainView*>() : nullptr;
    const auto& futures = CodeTableV3::getInstance().productCodeFutureArray();
    if (!view || futures.empty()) {
        std::printf("no main view or no product\n");
        QCoreApplication::exit(1);
        return;
    }
    APData::getInstance().setCurrentSelectProductCode(futures.front());
    view->onTagAction(kTagStatistics);
    whenReady(
        "the statistics' day loaded or failed",
        [] {
            auto* page = pageOnScreen<TransactionStatisticsView>(kViewStatistics);
            if (!page) return false;
            const DayTickLoad::State state = page->dayTicks().state();
            return state == DayTickLoad::State::Failed || (state == DayTickLoad::State::Complete && !page->rows().empty());
        },
        [main, label] {
            later(kLiveMs, [main, label] {
                auto* page = pageOnScreen<TransactionStatisticsView>(kViewStatistics);
                const bool failed = page->dayTicks().state() == DayTickLoad::State::Failed;
                std::printf("statistics %s: %s, %zu deals held\n", label.toUtf8().constData(),
                            failed ? "the load failed" : "the day complete", page->dayTicks().day().size());
                saveWindow(*main, QStringLiteral("statistics-%1.png").arg(label));
                QCoreApplication::exit(0);
            });
        },
        1200);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        const QString label = QString::fromLocal8Bit(argv[2]);
        return nuvela::probe::runLoggedIn(argc, argv, [label] { photographEndedLoad(label); });
    }
    return nuvela::probe::runLoggedIn(argc, argv, photographPages);
}
