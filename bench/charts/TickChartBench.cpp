// The tick chart's hot paths.
//   BM_TickChartLoad: the answer of a day of 50,000 deals taken into the chart's buffer,
//     the window put on the newest deals and scaled; the time of one load.
//   BM_TickChartPaint: the whole drawing pass of a 1440 x 860 chart into a QImage, the
//     drawing prepared afresh each time as after a push. Argument: the deals in the window
//     (190 as after a load; 50,000 with the whole day zoomed out).
#include "charts/TickScene.h"
#include "charts/kit/ChartPainter.h"
#include "charts/record/TickChartData.h"
#include "marketday/WireClock.h"
#include "platform/MainThread.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace nuvela {
namespace {

constexpr int kDeals = 50'000;

std::vector<_tAcceptDailyHQ> dayAnswer() {
    const int64_t start = WireClock::startOfDay(WireClock::dayOfDate(2026, 12, 10)) + 9 * 3600;
    std::vector<_tAcceptDailyHQ> records{{start - 60, 0, 80000, 40000, 0, 0, 0, 0, 0}};
    records.reserve(kDeals + 1);
    // A day's walk: each deal a few price units from the one before.
    int64_t volume = 0;
    int64_t price = 40000;
    uint32_t seed = 12345;
    for (int i = 0; i < kDeals; ++i) {
        seed = seed * 1664525u + 1013904223u;
        price += static_cast<int64_t>(seed >> 29) - 3;  // -3 .. +4
        volume += 1 + (seed >> 8) % 23;
        records.push_back({start + i / 3, volume, 80000 + i % 500, price, -2, 1, 1, 5, 6});
    }
    return records;
}

void BM_TickChartLoad(benchmark::State& state) {
    const std::vector<_tAcceptDailyHQ> answer = dayAnswer();
    TickChartData data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.loadHistory(answer, 0));
        benchmark::DoNotOptimize(data.scale());
    }
    state.counters["deals"] = data.count();
}
BENCHMARK(BM_TickChartLoad)->Unit(benchmark::kMicrosecond);

void BM_TickChartPaint(benchmark::State& state) {
    TickChartData data;
    data.loadHistory(dayAnswer(), 0);
    while (data.windowCount() < state.range(0) && data.zoom(-1)) {
    }
    QImage image(1440, 860, QImage::Format_RGB32);
    TickScene scene;
    for (auto _ : state) {
        QPainter painter(&image);
        QtChartPainter chartPainter(painter);
        scene.prepare(data, QSizeF(image.size()), QStringLiteral("IF2612--Tick"), 1, chartPainter);
        scene.paint(chartPainter);
    }
    state.counters["window"] = data.windowCount();
}
BENCHMARK(BM_TickChartPaint)->Arg(TickChartData::kShowCount)->Arg(kDeals)->Unit(benchmark::kMillisecond);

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
