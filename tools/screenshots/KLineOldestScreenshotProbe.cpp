// The K-line chart paged back to the oldest bar against a quote server that keeps only its
// newest bars while the market runs (nuvela-sim --history-keep): the terminal's real start
// path, its login, then the first futures product of the catalogue on the K-line page for
// each period NUVELA_SHOTS_PERIODS names (period codes; default "11 21": one-minute and day
// bars). The chart is scrolled back a page at a time, NUVELA_SHOTS_PAGE_PAUSE_MS apart
// (default 7000: at ten times real speed a one-minute bar opens between two pages), until
// its oldest bar is the first one shown; the cross-hair then stands on that bar, and the
// whole series the server keeps is asked at once. Writes kline-<period>-moving-oldest.png
// for each and prints, for the reader to compare, the oldest bar shown and the first bar of
// the series asked at once, with their counts.
// Run by moving-paging-screenshots.sh under a virtual X server.
#include "ProbeSession.h"
#include "charts/KLineView.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "marketday/WireClock.h"
#include "quote/Vesk3Event.h"
#include "quote/Vesk3EventListener.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/session/NetClient.h"
#include "shell/ViewManager.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace nuvela::probe;

bool gAllDrawn = true;

nuvela::KLineView* chart() {
    QWidget* page = nuvela::ViewManager::getInstance().pageOfView(nuvela::kViewKLine);
    return page ? page->findChild<nuvela::KLineView*>() : nullptr;
}

std::vector<int32_t> periods() {
    const char* named = std::getenv("NUVELA_SHOTS_PERIODS");
    std::vector<int32_t> codes;
    for (const QString& code : QString::fromLatin1(named ? named : "11 21").split(QLatin1Char(' '), Qt::SkipEmptyParts))
        codes.push_back(code.toInt());
    return codes;
}

int pagePauseMs() {
    const char* pause = std::getenv("NUVELA_SHOTS_PAGE_PAUSE_MS");
    return pause ? std::atoi(pause) : 7000;
}

QString timeText(int64_t wireTime) {
    const nuvela::WireClock::Date date = nuvela::WireClock::dateOfDay(nuvela::WireClock::dayOf(wireTime));
    const int32_t minute = nuvela::WireClock::minuteOfDay(wireTime);
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(date.year)
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'))
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// The answer to one history request, taken on the client's thread.
class Answer : public nuvela::Vesk3EventListener {
public:
    void onEvent(std::shared_ptr<nuvela::Vesk3Event>) override { came_ = true; }
    bool came() const { return came_; }

private:
    std::atomic<bool> came_{false};
};

// Scrolls back a page at a time, `pauseMs` between pages, until the oldest bar of the
// history is the first one shown.
void pageToTheOldest(nuvela::KLineView* view, int pauseMs, std::function<void()> then) {
    if (view->data().busy()) {
        QTimer::singleShot(50, [view, pauseMs, then] { pageToTheOldest(view, pauseMs, then); });
        return;
    }
    if (view->pricePane().firstLineIndex() == 0 && !view->data().pagingOpen()) {
        then();
        return;
    }
    for (int i = 0; i < 400 && !view->data().busy(); ++i) {
        if (view->pricePane().firstLineIndex() == 0 && !view->data().pagingOpen()) break;
        view->scroll(-1);
    }
    const bool asked = view->data().busy();
    QTimer::singleShot(asked ? pauseMs : 50, [view, pauseMs, then] { pageToTheOldest(view, pauseMs, then); });
}

void photographOldest(std::size_t index);

// The oldest bar shown against the first bar of the whole series the server keeps now.
void compareWithTheSeries(std::size_t index, int32_t periodType) {
    using namespace nuvela;
    KLineView* view = chart();
    const ProductPtr product = APData::getInstance().currentSelectProductCode();
    auto request = std::make_shared<TQuoteHisV3>();
    request->set_codeIndex(static_cast<int32_t>(product->CodeIndex()));
    request->set_hisKind(view->data().period().hisKind);
    request->set_beginIndex(0);
    request->set_endIndex(0);
    auto answer = std::make_shared<Answer>();
    request->setListener(answer);
    NetClient::getInstance().sendRequest(product->productCodeType(), request, answer.get());
    whenReady("the whole series", [answer] { return answer->came(); }, [view, request, answer, index, periodType] {
        const std::vector<_tKLine>& held = view->data().baseBars();
        const auto& series = request->_resp_klines();
        if (held.empty() || series.empty()) {
            std::printf("period %d: no bars held or none in the series\n", periodType);
            QCoreApplication::exit(1);
            return;
        }
        // The cross-hair on the oldest bar: its time under the chart.
        const nuvela::PricePane& price = view->pricePane();
        const QPointF at(price.slotLeft(0) + price.cxPerLine() / 2, (20 + price.yOf(price.range().minValue)) / 2);
        for (const QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonRelease}) {
            if (type == QEvent::MouseButtonRelease && view->crossHairOn()) break;
            QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &event);
        }
        QTimer::singleShot(300, [view, index, periodType, held, series] {
            const QString file = QStringLiteral("kline-%1-moving-oldest.png").arg(periodType == 21 ? "day" : "1min");
            std::printf("%s: %zu base bars held, the oldest %s (the cross-hair at %s), the newest %s\n",
                        qPrintable(file), held.size(), qPrintable(timeText(held.front().time)),
                        qPrintable(view->crossHairTimeText()), qPrintable(timeText(held.back().time)));
            std::printf("  the series asked at once now: %zu bars, the first %s, the newest %s\n", series.size(),
                        qPrintable(timeText(series.front()._data().time)),
                        qPrintable(timeText(series.back()._data().time)));
            gAllDrawn = view->pricePane().firstLineIndex() == 0 &&
                        saveWindow(*visibleTopLevel(QStringLiteral("MainWindow")), file) && gAllDrawn;
            photographOldest(index + 1);
        });
    });
}

void photographOldest(std::size_t index) {
    using namespace nuvela;
    const std::vector<int32_t> codes = periods();
    if (index == codes.size()) {
        QCoreApplication::exit(gAllDrawn ? 0 : 1);
        return;
    }
    const int32_t periodType = codes[index];
    APKLineEx& catalogue = APKLineEx::getInstance();
    catalogue.setCurrentSelectKLineType(1);
    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(periodType));
    ViewManager& views = ViewManager::getInstance();
    views.changeView(kViewKLine);
    views.notifyAction(kActionKLinePeriod, &catalogue, APData::getInstance().currentSelectProductCode());
    KLineView* view = chart();
    if (!view) {
        std::printf("the K-line chart is missing\n");
        QCoreApplication::exit(1);
        return;
    }
    // The first older page too waits a pause after the newest: a bar opens between them.
    whenReady("the first page of bars", [view] { return !view->data().busy() && view->pricePane().dataNum() > 0; },
              [view, index, periodType] {
                  QTimer::singleShot(pagePauseMs(), [view, index, periodType] {
                      pageToTheOldest(view, pagePauseMs(), [index, periodType] { compareWithTheSeries(index, periodType); });
                  });
              });
}

void selectAndPhotograph() {
    if (!selectFirstFuture()) return;
    photographOldest(0);
}

}  // namespace

int main(int argc, char** argv) {
    return nuvela::probe::runLoggedIn(argc, argv, selectAndPhotograph);
}
