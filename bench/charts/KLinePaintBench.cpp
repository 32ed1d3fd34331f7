// The K-line chart's drawing: a full paint of the visible bars (the price pane with
// candlesticks and three averages, the volume pane and the MACD pane) into a 1400 x 800
// image, and a push that changes the newest bar: the panes recompute, the chart is
// prepared again and the area the change touched is repainted, as the widget does; and a
// push that opens a new bar on a chart holding 1,000 or 500,000 bars (BM_KLineAppendBar).
// Run on one core: taskset -c 0 bench_kline_paint.
#include "charts/KLineView.h"
#include "charts/kit/ChartPainter.h"

#include "OperationSamples.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <span>
#include <vector>

namespace nuvela {
namespace {

class NoSender : public KLineHistorySender {
public:
    bool sendHistory(int32_t, std::shared_ptr<TQuoteHisV3>) override { return false; }
};

void ensureApplication() {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_kline_paint";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

std::vector<_tKLine> bars(int32_t count) {
    std::vector<_tKLine> result;
    int64_t price = 50000;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t open = price;
        price += ((i * 7919) % 23) - 11;
        const int64_t close = price;
        result.push_back({3974400000 + i * 60LL, open, std::max(open, close) + 9, std::min(open, close) - 7, close,
                          200000 + i, 1000 + (i * 37) % 900, 0, close, 0});
    }
    return result;
}

// A chart of 1400 x 800 holding the history and showing the newest `visible`, with the MACD pane.
std::unique_ptr<KLineView> chartWith(int32_t visible, const std::vector<_tKLine>& all) {
    ensureApplication();
    auto view = std::make_unique<KLineView>(nullptr, std::make_unique<NoSender>());
    view->resize(1400, 800);
    view->pricePane().setBarStyle(KLineBarStyle::Candles);
    view->chooseIndicator(20, "MACD");
    const KLinePanes panes = view->data().panes();
    appendToPanes(panes, all);  // as the chart tells its panes of a history
    while (view->pricePane().barsPerScreen() < visible) view->zoom(-1);
    view->preparePanes();
    return view;
}

std::unique_ptr<KLineView> chartWith(int32_t visible) { return chartWith(visible, bars(2 * visible)); }

void paint(const KLineView& view, QImage& image) {
    QPainter painter(&image);
    QtChartPainter chartPainter(painter);
    view.paintChart(chartPainter);
}

void BM_KLinePaint(benchmark::State& state) {
    const auto view = chartWith(static_cast<int32_t>(state.range(0)));
    QImage image(1400, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        paint(*view, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_KLinePaint)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_KLineLiveUpdate(benchmark::State& state) {
    const auto view = chartWith(500);
    QImage image(1400, 800, QImage::Format_RGB32);
    const KLinePanes panes = view->data().panes();
    _tKLine newest = view->data().bars().empty() ? _tKLine{} : view->data().bars().back();
    const auto records = view->pricePane().records();
    const IndicatorBar& last = records.back();
    newest = {last.time, last.openPrice, last.highPrice, last.lowPrice, last.closePrice,
              last.holdVol, last.acceptVol, last.acceptMoney, last.avPrice, 0};
    int64_t tick = 0;
    for (auto _ : state) {
        newest.closePrice = last.closePrice + (++tick % 5) - 2;
        newest.acceptVol += 1;
        const KLineView::Layout before = view->layout();
        for (KLinePane* pane : {panes.price, panes.indicator, panes.volume}) pane->updateLastData(newest);
        view->preparePanes();
        // What the widget repaints after the push: the area the change touched.
        const QRegion area = view->changedArea(before);
        QPainter painter(&image);
        QtChartPainter chartPainter(painter);
        int64_t pixels = 0;
        for (const QRect& part : area) {
            painter.setClipRect(part);
            view->paintChart(chartPainter, part);
            pixels += part.width() * part.height();
        }
        state.counters["area_px"] = static_cast<double>(pixels);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_KLineLiveUpdate)->Unit(benchmark::kMillisecond);

// A push that opens a new bar on a chart holding many: the three panes take the bar (the
// chart's order) and are prepared again, as the widget does after the push. A round is
// 2,000 such pushes on a chart freshly loaded with the history; the reported time is that
// of one push. The time of each append alone (the panes taking the bar: the bars, their
// columns and every line computed from them), the first one after the load included,
// gives the counters median_us, p99_us and max_us, each append at its best of the rounds
// (see OperationSamples). The history stays made for all rounds, as a server's answer
// outlives the chart's load of it: freeing it is no part of an append.
void BM_KLineAppendBar(benchmark::State& state) {
    constexpr int kAppends = 2000;
    const auto held = static_cast<int32_t>(state.range(0));
    const std::vector<_tKLine> history = bars(held);
    bench::OperationSamples appends;
    int32_t shown = 0;
    for (auto _ : state) {
        const auto view = chartWith(500, history);
        const KLinePanes panes = view->data().panes();
        _tKLine next = bars(1).front();
        next.time = 3974400000 + held * 60LL;
        appends.startRound();
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < kAppends; ++n) {
            next.time += 60;
            next.closePrice = next.openPrice + next.time % 7 - 3;
            appends.begin();
            for (KLinePane* pane : {panes.price, panes.indicator, panes.volume}) pane->addData(std::span(&next, 1));
            appends.end();
            view->preparePanes();
            benchmark::DoNotOptimize(view->pricePane().drawing().empty());
        }
        const std::chrono::duration<double> round = std::chrono::steady_clock::now() - start;
        appends.endRound();
        state.SetIterationTime(round.count() / kAppends);
        shown = view->pricePane().dataNum();
    }
    state.counters["bars"] = static_cast<double>(shown);
    appends.report(state);
}
BENCHMARK(BM_KLineAppendBar)->Arg(1000)->Arg(500000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvela
