#pragma once
// The real K-line page (the K-line chart and the detail-quote panel) on the offscreen
// platform, logged on through the fake boot server to a fake futures quote server over
// loopback, showing one product's one-minute bars, and what the load programs measure of
// it: CPU, resident memory and how long a task posted to the GUI thread waits.
#include "charts/APKLineView.h"
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TKLine.h"
#include "quote/messages/TSingleHQV3.h"

#include <QApplication>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nuvela {

class FakeBootServer;
class FakeLogonDesk;
class FakeQuoteMarket;
class FakeQuoteServer;
class KLineView;
class DetailQuoteViewController;
class Vesk3Client;

namespace loadbench {

constexpr int32_t kProduct = 301;
constexpr int64_t kPreviousClose = 70000;

double processCpuSeconds();
double threadCpuSeconds();  // of the calling thread
double residentMegabytes();
// Runs the GUI thread's event loop for this long, sleeping between events as the program does.
void runEventLoopFor(std::chrono::milliseconds duration);

// A thread that posts a task to the GUI thread every few milliseconds and records how long
// each waited before it ran: the wait a click or a key would see.
class PostedTaskProbe {
public:
    void start();
    void stop();
    void clear();
    // The wait at this quantile (0.5, 0.99, 1.0) of those measured, in milliseconds.
    double quantileMs(double q) const;
    std::size_t count() const;

private:
    std::thread thread_;
    std::atomic<bool> running_{false};
    mutable std::mutex mutex_;
    std::vector<double> waits_;
};

class KLinePageRig {
public:
    KLinePageRig();
    ~KLinePageRig();

    // Logs on, opens the page on the product with `bars` one-minute bars of history and
    // `deals` deals of the day so far, and waits until both have landed; false on failure.
    bool open(int32_t bars, int32_t deals);

    // Opens the page on the product again, as a trader coming back to it does: the chart
    // and the panel ask for the bars and the day's deals anew (GUI thread).
    void reopen();

    // One push frame of the product's fields at this wire time (any thread).
    void push(int hour, int minute, int second, const std::vector<TSingleHQV3>& fields);

    KLineView& chart() const;
    DetailQuoteViewController& panel() const;
    int64_t pushesSeen() const { return pushesSeen_; }

private:
    class Target;
    std::string home_;
    std::unique_ptr<FakeBootServer> boot_;
    std::unique_ptr<FakeQuoteServer> futures_;
    std::unique_ptr<FakeLogonDesk> desk_;
    std::unique_ptr<FakeQuoteMarket> market_;
    std::shared_ptr<Vesk3Client> client_;
    std::unique_ptr<Target> target_;
    std::unique_ptr<APKLineView> page_;
    int64_t pushesSeen_ = 0;
};

// The fields of a deal: the volume goes up by `lots`, the price, open interest and best
// bid and ask move with it.
std::vector<TSingleHQV3> dealFields(int64_t volume, int64_t price, int64_t openInterest);

}  // namespace loadbench
}  // namespace nuvela
