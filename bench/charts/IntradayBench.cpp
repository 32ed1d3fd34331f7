// The intraday chart's hot paths.
//   BM_IntradayPushApply: a night product's day of 555 traded minutes loaded from history
//     up to 14:00, then pushes every 10 seconds of the last hour placed by the session
//     layout (most update the newest minute in place, every sixth opens the next minute,
//     some move the day's extremes); the time of one push. After the hour the day is put
//     back from a copy taken once (about 100 KB per 360 pushes, counted in).
//   BM_IntradayPaint: the whole drawing pass of a 1440 x 860 chart holding the full day
//     (prices, average, volumes, open interest, scales, axis) into a QImage, the scene
//     prepared afresh each time as after a push; the time of one paint.
#include "charts/IntradayScene.h"
#include "charts/kit/ChartPainter.h"
#include "charts/record/IntradayMinutes.h"
#include "marketday/WireClock.h"
#include "platform/MainThread.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace nuvela {
namespace {

const std::vector<std::pair<std::string, std::string>> kNight{
    {"21:00", "02:30"}, {"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};

int64_t at(int32_t hour, int32_t minute, int32_t second = 0, int32_t day = 10) {
    return WireClock::startOfDay(WireClock::dayOfDate(2026, 12, day)) + hour * 3600 + minute * 60 + second;
}

std::vector<_tAcceptMinHQ> history(int64_t to) {
    std::vector<_tAcceptMinHQ> records;
    _tAcceptMinHQ reference;
    reference.newPrice = 40000;
    records.push_back(reference);
    int64_t volume = 0;
    for (int64_t t = at(21, 0, 0, 9); t <= to; t += 60) {
        const int64_t k = (t / 60) % 977;
        _tAcceptMinHQ r;
        r.time = t;
        r.newPrice = 40000 + (k * 13) % 120 - 60;
        r.avPriceDif = -3;
        r.acceptVol = volume += 5 + (k * 37) % 90;
        r.holdVol = 80000 + k % 50;
        records.push_back(r);
    }
    return records;
}

void BM_IntradayPushApply(benchmark::State& state) {
    IntradayMinutes day{SessionLayout(kNight)};
    day.loadHistory(history(at(14, 0)), 0);
    const IntradayMinutes start = day;
    constexpr int32_t kPushesPerHour = 360;
    int32_t push = 0;
    int64_t volume = day.minutes().back().acceptVol;
    for (auto _ : state) {
        if (push == kPushesPerHour) {
            day = start;
            push = 0;
        }
        _tCurrentHQ fields;
        fields.Last_Price = 40000 + (push * 7919) % 200 - 100;
        fields.Accept_Vol = volume += 3;
        benchmark::DoNotOptimize(day.applyPush(at(14, 0) + push * 10, fields));
        ++push;
    }
    state.counters["minutes"] = day.count();
}
BENCHMARK(BM_IntradayPushApply);

void BM_IntradayPaint(benchmark::State& state) {
    IntradayMinutes day{SessionLayout(kNight)};
    day.loadHistory(history(at(15, 0)), 0);
    QImage image(1440, 860, QImage::Format_RGB32);
    IntradayScene scene;
    for (auto _ : state) {
        QPainter painter(&image);
        QtChartPainter chartPainter(painter);
        scene.prepare(day, QSizeF(image.size()), QStringLiteral("IF2612--Intraday"), 1, chartPainter);
        scene.paint(chartPainter);
    }
    state.counters["minutes"] = day.count();
}
BENCHMARK(BM_IntradayPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvela

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    nuvela::MainThread::markCurrentThreadAsMain();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
