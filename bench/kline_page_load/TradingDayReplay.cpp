// A whole trading day replayed fast on the K-line page with its detail-quote panel: market
// time runs from 09:00 to 15:00 `speed` times faster than the clock (240: an hour in 15 s),
// with `rate` deals pushed a second. For every hour of market time it prints the CPU the
// GUI thread and the whole program took, the deals and bars held by then and the worst
// wait of a task posted to the GUI thread. The cost of an hour must stay flat as the day's
// data grows: the last line says how the last hour compares with the first.
//   QT_QPA_PLATFORM=offscreen build/bin/bench_trading_day_replay [--speed 240] [--rate 1000]
#include "KLinePageRig.h"
#include "LoadProgram.h"

#include "charts/KLineView.h"
#include "panels/DetailQuoteViewController.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace nuvela;
using namespace nuvela::loadbench;
using namespace std::chrono_literals;

namespace {

constexpr int kOpen = 9 * 3600;
constexpr int kClose = 15 * 3600;

struct Options {
    int speed = 240;  // market seconds a second
    int rate = 1000;  // deals pushed a second
};

Options parse(int argc, char** argv) {
    Options options;
    options.speed = loadprogram::wholeOption(argc, argv, "--speed", options.speed);
    options.rate = loadprogram::wholeOption(argc, argv, "--rate", options.rate);
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    KLinePageRig rig;
    if (!rig.open(5000, 0)) return 1;
    runEventLoopFor(1s);

    // The feed: market time from the clock, `rate` deals a second in steps of a millisecond.
    std::atomic<int> marketSecond{kOpen};
    std::atomic<bool> feeding{true};
    std::thread feeder([&] {
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        double owed = 0;
        int64_t volume = 0;
        int64_t interest = 50000;
        int64_t deal = 0;
        while (feeding) {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const int second = std::min(kClose, kOpen + static_cast<int>(elapsed * options.speed));
            marketSecond = second;
            if (second >= kClose) break;
            for (owed += options.rate / 1000.0; owed >= 1; owed -= 1, ++deal) {
                volume += 1 + deal % 3;
                interest += deal % 5 - 2;
                const int64_t price = kPreviousClose + (deal / 50) % 61 - 30 + deal % 3;
                rig.push(second / 3600, second / 60 % 60, second % 60, dealFields(volume, price, interest));
            }
            next += 1ms;
            std::this_thread::sleep_until(next);
        }
    });

    PostedTaskProbe probe;
    probe.start();
    std::printf("trading day replay: 09:00 to 15:00 at %dx, %d deals a second\n", options.speed, options.rate);
    std::printf("%-13s %10s %6s %14s %14s %12s\n", "market hour", "deals", "bars", "GUI CPU (s)", "process CPU (s)",
                "p99 wait (ms)");
    std::vector<double> hourCosts;
    int hour = kOpen / 3600;
    double guiCpu = threadCpuSeconds();
    double processCpu = processCpuSeconds();
    while (hour < kClose / 3600) {
        runEventLoopFor(20ms);
        if (marketSecond.load() < (hour + 1) * 3600) continue;
        const double gui = threadCpuSeconds() - guiCpu;
        const double process = processCpuSeconds() - processCpu;
        std::printf("%02d:00-%02d:00   %10zu %6d %14.2f %14.2f %12.2f\n", hour, hour + 1, rig.panel().dayTicks().size(),
                    rig.chart().pricePane().dataNum(), gui, process, probe.quantileMs(0.99));
        std::fflush(stdout);
        hourCosts.push_back(gui);
        probe.clear();
        guiCpu = threadCpuSeconds();
        processCpu = processCpuSeconds();
        ++hour;
    }
    feeding = false;
    feeder.join();
    probe.stop();
    if (hourCosts.size() >= 2 && hourCosts.front() > 0)
        std::printf("GUI CPU of the last hour over the first: %.2f\n", hourCosts.back() / hourCosts.front());
    return 0;
}
