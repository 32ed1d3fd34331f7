// The K-line page with its detail-quote panel under a flood of pushes on the shown product:
// by default 20,000 push frames a second for 60 s, each a deal (volume, price, open
// interest and the best bid and ask move). Prints the CPU the program took (the GUI
// thread's and the whole process's, the fake server's feeding thread included), how the
// resident memory grew during the flood and what of it stays after it, and how long a
// task posted to the GUI thread waited (median, 99th percentile, worst): what a click or a
// key would wait.
//   QT_QPA_PLATFORM=offscreen build/bin/bench_kline_page_flood [--seconds 60] [--rate 20000]
#include "KLinePageRig.h"
#include "LoadProgram.h"

#include "charts/KLineView.h"
#include "panels/DetailQuoteViewController.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

using namespace nuvela;
using namespace nuvela::loadbench;
using namespace std::chrono_literals;

namespace {

struct Options {
    int seconds = 60;
    int rate = 20000;  // push frames a second
};

constexpr const char* kAbout =
    "bench_kline_page_flood: the K-line page with its detail-quote panel under a flood of pushes on the shown\n"
    "product, against the fake servers over loopback. Prints the CPU of the GUI thread and of the whole\n"
    "program, how resident memory grew during the flood and what stays after it, and how long a task posted\n"
    "to the GUI thread waited.";

// The options; nothing when the program is to run nothing (--help, or a command line refused).
std::optional<Options> parse(int argc, char** argv, int& status) {
    Options options;
    const auto parsed = loadprogram::parseOptions(
        argc, argv, kAbout,
        {{"--seconds", &options.seconds, "length of the flood in seconds"},
         {"--rate", &options.rate, "push frames a second, each a deal"}});
    status = loadprogram::exitStatus(parsed);
    if (parsed != loadprogram::Parsed::Run) return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    const std::optional<Options> given = parse(argc, argv, status);
    if (!given) return status;
    const Options options = *given;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    constexpr int32_t kDealsBefore = 20000;
    KLinePageRig rig;
    if (!rig.open(5000, kDealsBefore)) return 1;
    runEventLoopFor(1s);

    // The feed: every millisecond rate/1000 push frames, each one deal of 1 to 3 lots.
    std::atomic<bool> feeding{true};
    std::atomic<long> sent{0};
    std::thread feeder([&] {
        const int perTick = std::max(1, options.rate / 1000);
        int64_t volume = 10LL * kDealsBefore;
        int64_t interest = 50000;
        auto next = std::chrono::steady_clock::now();
        int tick = 0;
        while (feeding) {
            for (int n = 0; n < perTick; ++n) {
                volume += 1 + (tick + n) % 3;
                interest += (tick + n) % 5 - 2;
                const int64_t price = kPreviousClose + (tick / 7 + n) % 23 - 11;
                const int second = 10 * 3600 + tick / 1000;
                rig.push(second / 3600, second / 60 % 60, second % 60, dealFields(volume, price, interest));
            }
            sent += perTick;
            ++tick;
            next += 1ms;
            std::this_thread::sleep_until(next);
        }
    });

    PostedTaskProbe probe;
    probe.start();
    const double memoryBefore = residentMegabytes();
    const std::size_t dealsBefore = rig.panel().dayTicks().size();
    const double guiCpu = threadCpuSeconds();
    const double processCpu = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventLoopFor(std::chrono::seconds(options.seconds));
    const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
    const double guiShare = 100.0 * (threadCpuSeconds() - guiCpu) / seconds;
    const double processShare = 100.0 * (processCpuSeconds() - processCpu) / seconds;
    feeding = false;
    feeder.join();
    const double memoryAtEnd = residentMegabytes();
    const double p50 = probe.quantileMs(0.5), p99 = probe.quantileMs(0.99), worst = probe.quantileMs(1.0);
    const std::size_t probes = probe.count();
    // What the flood leaves behind once the last pushes are through.
    runEventLoopFor(3s);
    probe.stop();
    const double memoryAfter = residentMegabytes();
    const std::size_t deals = rig.panel().dayTicks().size() - dealsBefore;

    std::printf("K-line page flood: %.0f push frames/s on the shown product for %.1f s; %ld sent, %lld reached the page\n",
                static_cast<double>(sent.load()) / seconds, seconds, sent.load(),
                static_cast<long long>(rig.pushesSeen()));
    std::printf("deals added to the panel: %zu; bars on the chart: %d\n", deals, rig.chart().pricePane().dataNum());
    std::printf("CPU: GUI thread %.1f %% of one core, whole process (fake server feeding included) %.1f %%\n", guiShare,
                processShare);
    std::printf("resident memory: %.1f MB before, %.1f MB at the end of the flood, %.1f MB 3 s after; %.1f bytes per deal kept\n",
                memoryBefore, memoryAtEnd, memoryAfter,
                deals ? (memoryAfter - memoryBefore) * 1024.0 * 1024.0 / static_cast<double>(deals) : 0.0);
    std::printf("wait of a task posted to the GUI thread (%zu probes): median %.2f ms, p99 %.2f ms, worst %.2f ms\n", probes,
                p50, p99, worst);
    return 0;
}
