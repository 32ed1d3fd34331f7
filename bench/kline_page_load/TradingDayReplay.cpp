// A whole trading day replayed fast on the K-line page with its detail-quote panel: market
// time runs from 09:00 to 15:00 `speed` times faster than the clock (240: an hour in 15 s),
// with `rate` deals pushed a second. For every hour of market time it prints the CPU the
// GUI thread and the whole program took, the deals and bars held by then, the resident
// memory and the worst wait of a task posted to the GUI thread. The cost of an hour must
// stay flat as the day's data grows: the last lines say how the last hour compares with
// the first and what the memory grew by an hour.
//   QT_QPA_PLATFORM=offscreen build/bin/bench_trading_day_replay [--speed 240] [--rate 1000]
#include "KLinePageRig.h"
#include "LoadProgram.h"

#include "charts/KLineView.h"
#include "panels/DetailQuoteViewController.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace nuvela;
using namespace nuvela::loadbench;
using namespace std::chrono_literals;

namespace {

constexpr int kOpen = 9 * 3600;
constexpr int kClose = 15 * 3600;

struct Options {
    int speed = 240;  // market seconds a second
    int rate = 1000;  // deals pushed a second
    int reopen = 0;   // market minutes between two openings of the page again; 0: never
};

constexpr const char* kAbout =
    "bench_trading_day_replay: a trading day (09:00 to 15:00) replayed fast on the K-line page with its\n"
    "detail-quote panel, against the fake servers over loopback. For every hour of market time it prints the\n"
    "deals and bars held, the CPU of the GUI thread and of the whole program, the program's resident memory\n"
    "and the 99th percentile wait of a task posted to the GUI thread; CPU and memory must stay flat hour\n"
    "by hour.";

// The options; nothing when the program is to run nothing (--help, or a command line refused).
std::optional<Options> parse(int argc, char** argv, int& status) {
    Options options;
    const auto parsed = loadprogram::parseOptions(
        argc, argv, kAbout,
        {{"--speed", &options.speed, "market seconds replayed a second (240: an hour in 15 s)"},
         {"--rate", &options.rate, "deals pushed a second"},
         {"--reopen", &options.reopen, "market minutes between openings of the page again (0: never)"}});
    status = loadprogram::exitStatus(parsed);
    if (parsed != loadprogram::Parsed::Run) return std::nullopt;
    return options;
}

struct HourFigures {
    double guiCpu;      // seconds
    double processCpu;  // seconds
    double resident;    // megabytes at the hour's end
};

// How the last hour compares with the first, and what the resident memory grew by an hour
// after the first (the first hour takes the page's own start: caches, the day's first pages).
void summarise(const std::vector<HourFigures>& hours) {
    if (hours.size() < 2) return;
    const HourFigures& first = hours.front();
    const HourFigures& last = hours.back();
    if (first.guiCpu > 0) std::printf("GUI CPU of the last hour over the first: %.2f\n", last.guiCpu / first.guiCpu);
    if (first.processCpu > 0)
        std::printf("process CPU of the last hour over the first: %.2f\n", last.processCpu / first.processCpu);
    std::printf("resident memory after the first hour: %+.2f MB a market hour\n",
                (last.resident - first.resident) / static_cast<double>(hours.size() - 1));
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    const std::optional<Options> given = parse(argc, argv, status);
    if (!given) return status;
    const Options options = *given;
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
    std::printf("trading day replay: 09:00 to 15:00 at %dx, %d deals a second, the page opened again every %d "
                "market minutes (0: never)\n",
                options.speed, options.rate, options.reopen);
    std::printf("%-13s %10s %6s %12s %16s %14s %14s\n", "market hour", "deals", "bars", "GUI CPU (s)",
                "process CPU (s)", "resident (MB)", "p99 wait (ms)");
    std::vector<HourFigures> hours;
    int hour = kOpen / 3600;
    double guiCpu = threadCpuSeconds();
    double processCpu = processCpuSeconds();
    int reopenedAt = kOpen;
    while (hour < kClose / 3600) {
        runEventLoopFor(20ms);
        if (options.reopen > 0 && marketSecond.load() - reopenedAt >= options.reopen * 60) {
            rig.reopen();
            reopenedAt = marketSecond.load();
        }
        if (marketSecond.load() < (hour + 1) * 3600) continue;
        const double gui = threadCpuSeconds() - guiCpu;
        const double process = processCpuSeconds() - processCpu;
        const double resident = residentMegabytes();
        std::printf("%02d:00-%02d:00   %10zu %6d %12.2f %16.2f %14.1f %14.2f\n", hour, hour + 1,
                    rig.panel().dayTicks().size(), rig.chart().pricePane().dataNum(), gui, process, resident,
                    probe.quantileMs(0.99));
        std::fflush(stdout);
        hours.push_back({gui, process, resident});
        probe.clear();
        guiCpu = threadCpuSeconds();
        processCpu = processCpuSeconds();
        ++hour;
    }
    feeding = false;
    feeder.join();
    probe.stop();
    summarise(hours);
    return 0;
}
