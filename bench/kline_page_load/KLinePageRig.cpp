/*
 * Builds a whole client session inside one process and measures it from within. open() fills the
 * fake servers with a generated day, logs a client on through the boot server, hangs the page on
 * that client, then pumps the event loop until bars, deals and subscription are in. After that
 * push() sends changes out of the fake market, and Target counts and forwards the events that come
 * back to the page. The generators share one product code, one day and one running volume, so that
 * history, quote and later pushes continue each other.
 */
#include "KLinePageRig.h"

#include "charts/KLineView.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "panels/DetailQuoteView.h"
#include "panels/DetailQuoteViewController.h"
#include "platform/MainThread.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/session/LoginEnvironment.h"
#include "quote/session/NetClient.h"
#include "quote/session/SessionPrototypes.h"
#include "quote/session/TQuoteUserLogonV3.h"
#include "quote/session/ViewDispatchTarget.h"
#include "support/FakeQuoteServer.h"
#include "support/boot/BootAnswer.h"
#include "support/boot/BootConfigXml.h"
#include "support/boot/FakeBootServer.h"
#include "support/boot/FakeLogonDesk.h"
#include "support/protocol/FakeQuoteMarket.h"

#include "LoadProgram.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace nuvela::loadbench {

using namespace std::chrono_literals;

namespace {

constexpr int32_t kToday = 20261206;
// Midnight of the day, in seconds: the remainder rounds down to a multiple of 86400 (here it is 0,
// as the number is 46000 * 86400), so that adding 9 * 3600 gives nine o'clock.
constexpr int64_t kDay = 3'974'400'000 - 3'974'400'000 % 86400;  // the fake servers' day
constexpr int32_t kOneMinutePeriod = 11;

ProductPtr product() {
    auto product = std::make_shared<ProductCodeV3>();
    product->setCodeIndex(kProduct);
    product->setName("沪铜2603");
    product->setAlias("CU2603");
    product->setDot(0);
    product->setValid(true);
    product->setProductCodeType(ProductCodeV3::kFutures);
    return product;
}

// The totals must agree with the end of daySoFar(): its last record has volume 10 * deals, so
// 20000 deals give 200000 here too, and the pushes have to count on from there.
_tCurrentHQ openingQuote(int32_t deals) {
    _tCurrentHQ quote;
    quote.CodeIndex = kProduct;
    quote.UpdateTime = kDay + 9 * 3600;
    quote.Fore_Close_Price = quote.Open_Price = quote.High_Price = quote.Low_Price = kPreviousClose;
    quote.Last_Price = kPreviousClose;
    quote.Accept_Vol = 10LL * deals;
    quote.Hold_Vol = 50000;
    quote.LastCloseHold = 50000;
    // Level 1 is the level that dealFields() moves later, with the same distance of one on either
    // side of the price.
    quote.bspv[1] = {kPreviousClose - 1, 5, kPreviousClose + 1, 5};
    return quote;
}

// Bars one minute apart, from 40 days before the day; up to 57600 of them end before it begins.
// The close follows two sawtooths of different length, so that neighbouring bars differ: bar 10
// closes at 70000 + 50 - 27 = 70023.
std::vector<_tKLine> minuteBars(int32_t count) {
    std::vector<_tKLine> bars;
    const int64_t start = kDay - 40LL * 86400;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t close = kPreviousClose + (i % 40) * 5 - (i % 7) * 9;
        bars.push_back({start + i * 60LL, close - 4, close + 12, close - 15, close, 1000 + i, 10 + i % 13, 0, close, 0});
    }
    return bars;
}

// Returns deals + 1 records: one at 8:59 without volume, then ten deals a second from nine
// o'clock. Volume is the running total, not the size of the deal. 20000 deals end at 9:33:20; a
// load program must push later times than its last deal here.
std::vector<_tAcceptDailyHQ> daySoFar(int32_t deals) {
    std::vector<_tAcceptDailyHQ> records{{kDay + 8 * 3600 + 59 * 60, 0, 50000, kPreviousClose, 0, 0, 0, 0, 0}};
    for (int32_t n = 1; n <= deals; ++n)
        records.push_back({kDay + 9 * 3600 + n / 10, 10LL * n, 50000 + n % 7, kPreviousClose + n % 11 - 5, 0, 1, 1, 2, 3});
    return records;
}

}  // namespace

// ---- measurements ---------------------------------------------------------------------------

double processCpuSeconds() {
    // User and system time of all threads together, so the fake servers' work in this process
    // counts as well.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Only the difference of two readings taken on the same thread means anything.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The first field is read only to get past it; the second is the resident set in pages. If the
    // file cannot be read, the result is 0.
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void runEventLoopFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

void PostedTaskProbe::start() {
    // Set before the thread starts, or its loop could end at once. Call stop() before another
    // start() or the end of the probe: a std::thread that is still joinable ends the program when
    // it is assigned to or destroyed.
    running_ = true;
    thread_ = std::thread([this] {
        while (running_) {
            const auto posted = std::chrono::steady_clock::now();
            // Queued to the thread of qApp without waiting for the previous task, so a stall is
            // seen by every task posted during it: 50 ms of blocking gives about ten waits of 50,
            // 45, 40 ms and so on.
            QMetaObject::invokeMethod(
                qApp,
                [this, posted] {
                    const double waited =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - posted).count();
                    std::lock_guard<std::mutex> lock(mutex_);
                    waits_.push_back(waited);
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(5ms);
        }
    });
}

// Ends the posting, not the tasks already queued: these still write to waits_ when the event loop
// runs, so the probe must outlive them.
void PostedTaskProbe::stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

void PostedTaskProbe::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    waits_.clear();
}

double PostedTaskProbe::quantileMs(double q) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waits_.empty()) return 0;
    std::vector<double> sorted = waits_;
    std::sort(sorted.begin(), sorted.end());
    // Rounds down to a measured value, without interpolation; q must lie in 0 to 1. With 200
    // waits, 0.5 takes index 99, 0.99 takes 197 (from 197.01) and 1.0 the largest, 199.
    const auto at = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1));
    return sorted[at];
}

std::size_t PostedTaskProbe::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waits_.size();
}

// ---- the page -------------------------------------------------------------------------------

class KLinePageRig::Target : public ViewDispatchTarget, public Vesk3EventListener {
public:
    explicit Target(KLinePageRig& rig) : rig_(rig) {}
    // Null while there is no page: open() registers the target before it builds the page.
    Vesk3EventListener* currentViewListener() override { return rig_.page_ ? this : nullptr; }
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        const auto context = event ? event->getContext() : nullptr;
        // Counts an event as a push by the type of its request; every event goes on to the page,
        // counted or not.
        if (context && dynamic_cast<const TQuoteZipHQV3*>(context->getRequest().get())) ++rig_.pushesSeen_;
        rig_.page_->onEvent(std::move(event));
    }

private:
    KLinePageRig& rig_;
};

// Defined here, where the types that the header only declares are complete, as the unique_ptr
// members need.
KLinePageRig::KLinePageRig() = default;

// Takes things down from the page towards the servers: first no more events to the page, then the
// page itself, then the tasks still queued, while client and servers exist. The client shuts down
// before its servers stop. The checks for null cover an open() that failed halfway.
KLinePageRig::~KLinePageRig() {
    NetClient& front = NetClient::getInstance();
    front.setViewDispatchTarget(nullptr);
    page_.reset();
    front.reset();
    QCoreApplication::processEvents();
    if (client_) client_->shutdown();
    if (futures_) futures_->stop();
    if (boot_) boot_->stop();
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

// Call it on the GUI thread with the QApplication in place: this thread becomes the main one, and
// tasks for it are queued through qApp.
bool KLinePageRig::open(int32_t bars, int32_t deals) {
    MainThread::markCurrentThreadAsMain();
    MainThread::setPoster(
        [](MainThread::Task task) { QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection); });
    home_ = (std::filesystem::temp_directory_path() / "nuvela-load-XXXXXX").string();
    // mkdtemp writes the final name into home_ itself. HOME has to point there before the data
    // directory is prepared below.
    if (!::mkdtemp(home_.data())) return false;
    ::setenv("HOME", home_.c_str(), 1);
    APData::getInstance().prepareDataDirectory();

    registerQuoteMessagePrototypes();
    registerSessionPrototypes();
    LoginEnvironment::pinToday(kToday);
    LoginEnvironment::pinMacDigest("0123456789ABCDEF0123456789ABCDEF");
    boot_ = std::make_unique<FakeBootServer>();
    futures_ = std::make_unique<FakeQuoteServer>();
    // Both servers must be listening before their ports are read for the boot answer and the
    // account.
    if (!boot_->start() || !futures_->start()) return false;
    desk_ = std::make_unique<FakeLogonDesk>(*futures_);
    market_ = std::make_unique<FakeQuoteMarket>(*futures_);
    // The market is filled before the logon, so that the page's first requests find their answers.
    market_->setQuote(openingQuote(deals));
    market_->setHistory(kProduct, 2, HistorySeries(minuteBars(bars)));
    market_->setHistory(kProduct, 0, HistorySeries(daySoFar(deals)));
    // The account below names only the boot server; the address of the quote server reaches the
    // client through this answer.
    boot_->setScript(BootScript::answering(BootAnswer::withConfig(
        BootConfigXml().addServer("127.0.0.1", futures_->port(), "0100", "REG")
            .setUserInfo({{"OperEndTime", std::to_string(kToday)}}).text()).encode()));
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(boot_->port());
    account->set_user("bench");
    account->set_password("bench");
    account->set_company("NV");
    account->set_group("");
    client_ = Vesk3Client::newClient();
    client_->set_account(account);
    auto logon = std::make_shared<loadprogram::LogonListener>();
    client_->setListener(logon);
    if (logon->logOn(client_) != 0) {
        std::fprintf(stderr, "logon to the fake servers failed\n");
        return false;
    }
    NetClient& front = NetClient::getInstance();
    // The logon listener has done its work; from here the client reports to the NetClient, which
    // is given the target for the page.
    client_->setListener(front.listener());
    front.setNetClient(client_);
    target_ = std::make_unique<Target>(*this);
    front.setViewDispatchTarget(target_.get());

    // chart() and panel() cast to exactly these two view types, so a change here must be made
    // there too.
    ChartPageParts parts{[](QWidget* page) -> ChartPagePart { return new KLineView(page); },
                         [](QWidget* page) -> ChartPagePart { return new DetailQuoteView(page); }};
    page_ = std::make_unique<APKLineView>(QRect(0, 0, 1316, 800), nullptr, std::move(parts));
    page_->show();
    APKLineEx& catalogue = APKLineEx::getInstance();
    catalogue.setCurrentSelectKLineType(1);
    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(kOneMinutePeriod));
    const ProductPtr shown = product();
    APData::getInstance().setCurrentSelectProductCode(shown);
    page_->actionPerformed(kActionKLinePeriod, &catalogue, shown);
    QElapsedTimer waited;
    waited.start();
    // Checks every 50 ms for about 20 s, running the event loop in between, since the page can
    // take in its answers only while it runs. The subscription counts as well, or pushes could
    // start before the server knows of it; its timeout of 0 keeps the check from blocking this
    // thread.
    while (waited.elapsed() < 20000) {
        runEventLoopFor(50ms);
        const bool barsIn = chart().pricePane().dataNum() > 0 && !chart().data().busy();
        const bool dealsIn = panel().dayTicks().loaded() && panel().dayTicks().size() >= static_cast<std::size_t>(deals);
        if (barsIn && dealsIn && market_->waitForSubscriptions({kProduct}, 0ms)) return true;
    }
    std::fprintf(stderr, "the page did not load its bars, its deals or its subscription\n");
    return false;
}

// Needs a successful open(), whose choice of period still holds. It returns without waiting; the
// caller has to run the event loop until the new data is in.
void KLinePageRig::reopen() {
    APKLineEx& catalogue = APKLineEx::getInstance();
    page_->actionPerformed(kActionKLinePeriod, &catalogue, product());
}

void KLinePageRig::push(int hour, int minute, int second, const std::vector<TSingleHQV3>& fields) {
    market_->pushChanges(hour, minute, second, fields);
}

KLineView& KLinePageRig::chart() const { return *dynamic_cast<KLineView*>(page_->chart()); }

DetailQuoteViewController& KLinePageRig::panel() const {
    return dynamic_cast<DetailQuoteView*>(page_->column())->controller();
}

// The values are new totals, not changes, and must fit 32 bits. A price of 70000 gives a bid of
// 69999 and an ask of 70001.
std::vector<TSingleHQV3> dealFields(int64_t volume, int64_t price, int64_t openInterest) {
    return {TSingleHQV3(kProduct, QuoteFieldId::kVolume, static_cast<int32_t>(volume)),
            TSingleHQV3(kProduct, QuoteFieldId::kLast, static_cast<int32_t>(price)),
            TSingleHQV3(kProduct, QuoteFieldId::kOpenInterest, static_cast<int32_t>(openInterest)),
            TSingleHQV3(kProduct, QuoteFieldId::levelId(1, QuoteFieldId::kBuyPrice), static_cast<int32_t>(price - 1)),
            TSingleHQV3(kProduct, QuoteFieldId::levelId(1, QuoteFieldId::kSellPrice), static_cast<int32_t>(price + 1))};
}

}  // namespace nuvela::loadbench
