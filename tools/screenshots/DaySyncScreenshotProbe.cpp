// The pages of a night-session future photographed across the 21:00 open of the next
// trading day and across a lost connection, on the running simulator (started just before
// 21:00 on a Friday at a high speed by daysync-screenshots.sh). The terminal's real start
// path, its login button pressed once the form is usable; in the main window the first
// futures product whose first window opens at 21:00 is selected and the time-sharing page
// shown. Once the market passed the open, the time-sharing page (intraday chart and tick
// table), the tick page, the per-price volume, the statistics and a 15-minute K-line are
// shown in turn and written to <folder>/open-*.png. Then the file <folder>/reconnect-now
// is written: the script stops the simulator and starts it again later in the night on
// the same ports. Once the terminal logged on again and the market moved on, the five
// pages are written again to <folder>/reconnect-*.png. Prints what each page holds.
//   nuvela-screenshot-daysync <folder>
//
// Kept open: one page of the first stock (or night-session future) is shown at once after
// the login and stays on screen while the market passes its open; once the market time of
// the page's product reaches the time given (exchange time), the page is written to
// <folder>/<name>.png.
//   nuvela-screenshot-daysync <folder> kept stock|future tick|statistics|per-price|time-sharing|kline-15min
//       yyyy-MM-ddTHH:MM:SS <name>
#include "ProbeSession.h"
#include "charts/ChartPage.h"
#include "charts/KLineView.h"
#include "charts/TLineSecView.h"
#include "charts/TLineView.h"
#include "charts/kit/ChartTimeText.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "foundation/catalogue/Period.h"
#include "marketday/WireClock.h"
#include "panels/DayTickPage.h"
#include "quote/session/NetClient.h"
#include "shell/MainView.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace nuvela::probe;

constexpr int kSettleMs = 2500;  // answers and some pushes land before each picture
constexpr int kFifteenMinutes = 16;

// Counts the good logons that end an outage.
class Restored : public nuvela::ConnectionStateListener {
public:
    void onConnectionState(const nuvela::ConnectionStateEvent& event) override {
        if (event.state == nuvela::ConnectionState::Connected) ++count;
    }
    int count = 0;
};
Restored gRestored;

struct Shot {
    std::string name;
    std::function<void(nuvela::MainView&)> show;
};

std::string timeText(int64_t wireTime) {
    return nuvela::ChartTimeText::format(wireTime, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

void report(const char* name) {
    using namespace nuvela;
    QWidget* page = ViewManager::getInstance().currentView();
    if (auto* chartPage = dynamic_cast<ChartPage*>(page)) {
        const auto day = chartPage->tradingDay().tradingDay();
        std::printf("%s: trading day %lld, newest quote %s\n", name, static_cast<long long>(day.value_or(0)),
                    timeText(chartPage->tradingDay().newestTime()).c_str());
        if (auto* intraday = dynamic_cast<TLineView*>(chartPage->chart())) {
            const auto minutes = intraday->minutes().minutes();
            if (!minutes.empty())
                std::printf("  intraday: %d minutes from %s to %s, base %lld\n", intraday->minutes().count(),
                            timeText(minutes.front().time).c_str(), timeText(minutes.back().time).c_str(),
                            static_cast<long long>(intraday->minutes().basePrice()));
        }
        if (auto* tick = dynamic_cast<TLineSecView*>(chartPage->chart())) {
            const auto& ticks = tick->data().ticks();
            if (!ticks.empty())
                std::printf("  tick chart: %d deals from %s to %s\n", tick->data().count(),
                            timeText(ticks.front().time).c_str(), timeText(ticks.back().time).c_str());
        }
        if (auto* kline = dynamic_cast<KLineView*>(chartPage->chart())) {
            const auto& bars = kline->data().bars();
            if (!bars.empty())
                std::printf("  K-line: %zu bars, newest %s\n", bars.size(), timeText(bars.back().time).c_str());
        }
    } else if (auto* dayPage = dynamic_cast<DayTickPage*>(page)) {
        const auto& ticks = dayPage->dayTicks().day().ticks();
        std::printf("%s: %zu deals%s%s\n", name, ticks.size(), ticks.empty() ? "" : " from ",
                    ticks.empty() ? "" : (timeText(ticks.front().time) + " to " + timeText(ticks.back().time)).c_str());
    }
}

std::vector<Shot> shots(const char* prefix) {
    using namespace nuvela;
    const std::string p(prefix);
    return {
        {p + "-time-sharing.png", [](MainView& view) { view.onTagAction(kTagTimeSharing); }},
        {p + "-tick.png", [](MainView& view) { view.onTagAction(kTagTick); }},
        {p + "-per-price.png", [](MainView& view) { view.onTagAction(kTagSellBuy); }},
        {p + "-statistics.png", [](MainView& view) { view.onTagAction(kTagStatistics); }},
        {p + "-kline-15min.png",
         [](MainView&) {
             APKLineEx& catalogue = APKLineEx::getInstance();
             catalogue.setCurrentSelectKLineType(2);
             catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(kFifteenMinutes));
             ViewManager& views = ViewManager::getInstance();
             views.changeView(kViewKLine);
             views.notifyAction(kActionKLinePeriod, &catalogue, APData::getInstance().currentSelectProductCode());
         }},
    };
}

void photographAll(std::vector<Shot> list, std::size_t index, std::function<void()> then) {
    using namespace nuvela;
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    auto* view = main ? main->findChild<MainView*>() : nullptr;
    if (!view) {
        std::printf("the main view is missing\n");
        QCoreApplication::exit(1);
        return;
    }
    if (index == list.size()) {
        then();
        return;
    }
    list[index].show(*view);
    QTimer::singleShot(kSettleMs, [main, list, index, then] {
        report(list[index].name.c_str());
        saveWindow(*main, QString::fromStdString(list[index].name));
        photographAll(list, index + 1, then);
    });
}

// The newest quote time the page on screen knows.
int64_t marketTime() {
    QWidget* current = nuvela::ViewManager::getInstance().currentView();
    if (auto* page = dynamic_cast<nuvela::ChartPage*>(current)) return page->tradingDay().newestTime();
    if (auto* page = dynamic_cast<nuvela::DayTickPage*>(current)) return page->currentQuote()._currentHQ().UpdateTime;
    return 0;
}

void afterReconnect() {
    using namespace nuvela;
    whenReady("a logon after the restart", [] { return gRestored.count > 0; }, [] {
        QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
        main->findChild<MainView*>()->onTagAction(kTagTimeSharing);
        QTimer::singleShot(kSettleMs, [] {
            photographAll(shots("reconnect"), 0, [] { QCoreApplication::exit(0); });
        });
    });
}

void selectAndWatch() {
    using namespace nuvela;
    ProductPtr night;
    for (const ProductPtr& product : CodeTableV3::getInstance().productCodeFutureArray()) {
        const ConstPeriodPtr& period = product->period();
        if (period && !period->array().empty() && period->array().front()->start() == "21:00") {
            night = product;
            break;
        }
    }
    if (!night) {
        std::printf("no futures product with a night session\n");
        QCoreApplication::exit(1);
        return;
    }
    std::printf("product %s %s\n", night->Alias().c_str(), night->Name().c_str());
    APData::getInstance().setCurrentSelectProductCode(night);
    NetClient::getInstance().addListener(&gRestored);
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    main->findChild<MainView*>()->onTagAction(kTagTimeSharing);
    // Past the open by a few market minutes, so that the night's first pushes landed.
    whenReady("the night session", [] {
        const int64_t now = marketTime();
        return now > 0 && (now % 86400) >= 21 * 3600 + 3 * 60;
    }, [] {
        photographAll(shots("open"), 0, [] {
            QFile signal(folder() + "/reconnect-now");
            signal.open(QIODevice::WriteOnly);
            signal.close();
            afterReconnect();
        });
    });
}

// ---- one page kept open across the open ------------------------------------------------------

struct Kept {
    bool stock = false;
    std::string page;
    int64_t until = 0;  // wire time
    std::string name;
};
Kept gKept;

nuvela::ProductPtr firstProduct(bool stock) {
    using namespace nuvela;
    CodeTableV3& table = CodeTableV3::getInstance();
    for (const ProductPtr& product : stock ? table.productCodeStockArray() : table.productCodeFutureArray()) {
        const ConstPeriodPtr& period = product->period();
        if (!period || period->array().empty()) continue;
        if (stock || period->array().front()->start() == "21:00") return product;
    }
    return nullptr;
}

void keepOpen() {
    using namespace nuvela;
    const ProductPtr product = firstProduct(gKept.stock);
    const std::vector<Shot> list = shots("kept");
    const auto shot = std::find_if(list.begin(), list.end(), [](const Shot& s) { return s.name == "kept-" + gKept.page + ".png"; });
    if (!product || shot == list.end()) {
        std::printf("no such product or page\n");
        QCoreApplication::exit(1);
        return;
    }
    std::printf("product %s %s, page %s\n", product->Alias().c_str(), product->Name().c_str(), gKept.page.c_str());
    APData::getInstance().setCurrentSelectProductCode(product);
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    shot->show(*main->findChild<MainView*>());
    whenReady("the page's first quote", [] { return marketTime() > 0; }, [] {
        std::printf("shown at %s\n", timeText(marketTime()).c_str());
        whenReady("the market time asked", [] { return marketTime() >= gKept.until; }, [] {
            QTimer::singleShot(kSettleMs, [] {
                QWidget* window = visibleTopLevel(QStringLiteral("MainWindow"));
                report(gKept.name.c_str());
                saveWindow(*window, QString::fromStdString(gKept.name + ".png"));
                QCoreApplication::exit(0);
            });
        }, 4000);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 7 && std::string(argv[2]) == "kept") {
        gKept.stock = std::string(argv[3]) == "stock";
        gKept.page = argv[4];
        int year = 0, month = 0, day = 0, h = 0, m = 0, s = 0;
        std::sscanf(argv[5], "%d-%d-%dT%d:%d:%d", &year, &month, &day, &h, &m, &s);
        gKept.until = nuvela::WireClock::startOfDay(nuvela::WireClock::dayOfDate(year, month, day)) + h * 3600 + m * 60 + s;
        gKept.name = argv[6];
        return nuvela::probe::runLoggedIn(argc, argv, keepOpen);
    }
    return nuvela::probe::runLoggedIn(argc, argv, selectAndWatch);
}
