// The terminal kept running for a long stretch on the simulator, its pages cycled, with its
// resident memory and CPU printed at a steady interval: the terminal's real start path, its
// login button pressed once the form is usable, the first futures product of the catalogue
// selected, then the pages of NUVELA_SOAK_PAGES shown in turn (default: the price table and
// the K-line page with its detail panel), one every NUVELA_SOAK_CYCLE_S seconds (default 30);
// with NUVELA_SOAK_STEP=1 the last page of each round also moves on to the next product (the
// toolbar's next-row command), so products come and go as a trader paging through them.
// Every NUVELA_SOAK_SAMPLE_S seconds (default 60) one line gives the resident set, the heap
// in use (what malloc hands out, apart from what it keeps for reuse) and the CPU share over
// the interval, all read from /proc and malloc; after NUVELA_SOAK_MINUTES (default 20) the
// growth per hour of wall time and, with NUVELA_SOAK_SPEED (the simulator's speed), per hour
// of market time, first over the whole run and then over its second half (past the warm-up).
// Run by soak.sh under a virtual X server, or under heaptrack to see which allocations grow.
#include "ProbeSession.h"
#include "shell/MainView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace nuvela::probe;

int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value > 0 ? static_cast<int>(value) : fallback;
}

// "price", "kline", "timesharing", "tick", "detail", "statistics", "news" to toolbar commands.
std::vector<int32_t> pagesOf(const char* text) {
    struct Named {
        const char* name;
        int32_t tag;
    };
    static const Named kNamed[] = {{"price", nuvela::kTagPrice},       {"kline", nuvela::kTagKLine},
                                   {"timesharing", nuvela::kTagTimeSharing}, {"tick", nuvela::kTagTick},
                                   {"detail", nuvela::kTagDataDetail}, {"statistics", nuvela::kTagStatistics},
                                   {"news", nuvela::kTagNews}};
    std::vector<int32_t> tags;
    std::stringstream list(text && *text ? text : "price,kline");
    for (std::string name; std::getline(list, name, ',');) {
        for (const Named& named : kNamed) {
            if (name == named.name) tags.push_back(named.tag);
        }
    }
    if (tags.empty()) tags = {nuvela::kTagPrice, nuvela::kTagKLine};
    return tags;
}

struct Sample {
    double minutes = 0;
    double rssMb = 0;
    double anonMb = 0;   // the resident set's private memory (heap, stacks, private maps)
    double sharedMb = 0;  // its shared memory (the X server's image buffers among them)
    double heapMb = 0;
    double heapHeldMb = 0;  // what malloc holds from the system, the freed blocks it keeps included
    double cpuSeconds = 0;
};

// The field of /proc/self/status named so ("VmRSS:"), in MB.
double statusMb(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name, 0) == 0) return std::strtod(line.c_str() + name.size(), nullptr) / 1024.0;
    }
    return 0;
}

// User plus system time of the whole process (every thread), from /proc/self/stat.
double cpuSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) utime = std::atoll(field.c_str());
        if (index == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double heapInUseMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double heapHeldMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.arena + info.hblkhd) / (1024.0 * 1024.0);
}

Sample takeSample(double minutes) {
    return {minutes, statusMb("VmRSS:"), statusMb("RssAnon:"), statusMb("RssShmem:"), heapInUseMb(), heapHeldMb(),
            cpuSeconds()};
}

// Least-squares slope of `value` over minutes, in units an hour.
template <typename Value>
double slopePerHour(const std::vector<Sample>& samples, std::size_t from, Value value) {
    const std::size_t n = samples.size() - from;
    if (n < 2) return 0;
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        const double x = samples[i].minutes;
        const double y = value(samples[i]);
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    const double denominator = static_cast<double>(n) * sumXX - sumX * sumX;
    return denominator == 0 ? 0 : 60.0 * (static_cast<double>(n) * sumXY - sumX * sumY) / denominator;
}

// Owned by the application object, so its timers go with the event loop.
class Soak : public QObject {
public:
    explicit Soak(QObject* parent)
        : QObject(parent),
          pages_(pagesOf(std::getenv("NUVELA_SOAK_PAGES"))),
          cycleMs_(1000 * envInt("NUVELA_SOAK_CYCLE_S", 30)),
          sampleMs_(1000 * envInt("NUVELA_SOAK_SAMPLE_S", 60)),
          minutes_(envInt("NUVELA_SOAK_MINUTES", 20)),
          speed_(envInt("NUVELA_SOAK_SPEED", 0)),
          stepProducts_(envInt("NUVELA_SOAK_STEP", 0) == 1) {}

    void start() {
        QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
        view_ = main ? main->findChild<nuvela::MainView*>() : nullptr;
        if (!view_ || !selectFirstFuture()) {
            std::printf("the main view is missing\n");
            QCoreApplication::exit(1);
            return;
        }
        clock_.start();
        samples_.push_back(takeSample(0));
        print(samples_.back(), nullptr);
        showNextPage();
        cycle_.callOnTimeout([this] { showNextPage(); });
        cycle_.start(cycleMs_);
        sampler_.callOnTimeout([this] { sample(); });
        sampler_.start(sampleMs_);
    }

private:
    void showNextPage() {
        view_->onTagAction(pages_[next_ % pages_.size()]);
        ++next_;
        if (stepProducts_ && next_ % pages_.size() == 0) view_->onTagAction(nuvela::kTagNextRow);
    }

    void sample() {
        samples_.push_back(takeSample(static_cast<double>(clock_.elapsed()) / 60000.0));
        print(samples_.back(), &samples_[samples_.size() - 2]);
        if (samples_.back().minutes + 1e-6 >= minutes_) finish();
    }

    void print(const Sample& now, const Sample* before) const {
        double cpu = 0;
        if (before) cpu = 100.0 * (now.cpuSeconds - before->cpuSeconds) / (60.0 * (now.minutes - before->minutes));
        std::printf("minute %6.2f  rss %7.2f MB (anon %6.2f, shared %6.2f)  heap %6.2f MB (held %6.2f)  cpu %5.2f %%"
                    "  pages shown %d\n",
                    now.minutes, now.rssMb, now.anonMb, now.sharedMb, now.heapMb, now.heapHeldMb, cpu, next_);
        std::fflush(stdout);
    }

    void report(const char* stretch, std::size_t from) const {
        const double rss = slopePerHour(samples_, from, [](const Sample& s) { return s.rssMb; });
        const double heap = slopePerHour(samples_, from, [](const Sample& s) { return s.heapMb; });
        std::printf("%s: rss %+.2f MB, heap %+.2f MB an hour of wall time", stretch, rss, heap);
        if (speed_ > 0) std::printf("; rss %+.2f MB, heap %+.2f MB an hour of market time", rss / speed_, heap / speed_);
        std::printf("\n");
    }

    void finish() {
        cycle_.stop();
        sampler_.stop();
        const Sample& first = samples_.front();
        const Sample& last = samples_.back();
        std::printf("over %.1f minutes: rss %.2f -> %.2f MB, heap %.2f -> %.2f MB, cpu %.2f %% of one core\n",
                    last.minutes, first.rssMb, last.rssMb, first.heapMb, last.heapMb,
                    100.0 * (last.cpuSeconds - first.cpuSeconds) / (60.0 * last.minutes));
        report("whole run", 0);
        report("second half", samples_.size() / 2);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    std::vector<int32_t> pages_;
    int cycleMs_;
    int sampleMs_;
    int minutes_;
    int speed_;
    bool stepProducts_;
    nuvela::MainView* view_ = nullptr;
    int next_ = 0;
    QElapsedTimer clock_;
    QTimer cycle_{this};
    QTimer sampler_{this};
    std::vector<Sample> samples_;
};

}  // namespace

int main(int argc, char** argv) {
    return nuvela::probe::runLoggedIn(argc, argv, [] { (new Soak(QCoreApplication::instance()))->start(); });
}
