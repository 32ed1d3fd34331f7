// The price table page, offscreen, fed over loopback by the fake quote server at a steady
// rate of pushed items (default 5,000 a second for 30 s) on a table of 40 visible rows and
// 20 columns. Prints the GUI thread's CPU share (its own CPU clock over the wall time of
// the run) and the longest time a posted event waited before the GUI thread ran it.
//
// The page is the real one: logged on through the fake boot server, its window of rows
// asked for and subscribed, every push parsed on the long connection's thread and applied
// on the GUI thread with its changed cells enlarged and redrawn.
#include "foundation/TableHeader.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "platform/MainThread.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/session/LoginEnvironment.h"
#include "quote/session/NetClient.h"
#include "quote/session/SessionPrototypes.h"
#include "quote/session/TQuoteUserLogonV3.h"
#include "quote/session/ViewDispatchTarget.h"
#include "quotelist/PriceTableView.h"
#include "support/FakeQuoteServer.h"
#include "support/boot/BootAnswer.h"
#include "support/boot/BootConfigXml.h"
#include "support/boot/FakeBootServer.h"
#include "support/boot/FakeLogonDesk.h"
#include "support/protocol/FakeQuoteMarket.h"
#include "support/protocol/ProductRecordEncoder.h"

#include "LoadProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>

using namespace nuvela;
using namespace std::chrono_literals;

namespace {

constexpr int kVisibleRows = 40;
constexpr int kColumns = 20;
constexpr int kProducts = 200;
constexpr int kFuturesMarketIndex = 1;  // the page opens on the catalogue's second market
constexpr int32_t kToday = 20261206;
constexpr auto kFeedTick = 10ms;

struct Options {
    int seconds = 30;
    int rate = 5000;  // pushed items a second
};

constexpr const char* kAbout =
    "bench_price_table_load: the price table page (40 visible rows, 20 columns) fed by the fake quote server\n"
    "over loopback at a steady rate of pushed items. Prints the GUI thread's CPU share and the longest time a\n"
    "posted event waited before the GUI thread ran it.";

// The options; nothing when the program is to run nothing (--help, or a command line refused).
std::optional<Options> parse(int argc, char** argv, int& status) {
    Options options;
    const auto parsed = loadprogram::parseOptions(
        argc, argv, kAbout,
        {{"--seconds", &options.seconds, "length of the run in seconds"},
         {"--rate", &options.rate, "pushed items a second"}});
    status = loadprogram::exitStatus(parsed);
    if (parsed != loadprogram::Parsed::Run) return std::nullopt;
    return options;
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The GUI thread's queue with the wait of every posted task measured.
class MeasuredPoster {
public:
    void install() {
        MainThread::setPoster([this](MainThread::Task task) {
            const auto posted = std::chrono::steady_clock::now();
            QMetaObject::invokeMethod(
                qApp,
                [this, posted, task = std::move(task)] {
                    const auto waited = std::chrono::steady_clock::now() - posted;
                    if (mMeasuring) mWorst = std::max(mWorst, waited);
                    task();
                },
                Qt::QueuedConnection);
        });
    }
    void startMeasuring() {
        mWorst = {};
        mMeasuring = true;
    }
    std::chrono::steady_clock::duration worst() const { return mWorst; }

private:
    bool mMeasuring = false;  // GUI thread only, like mWorst
    std::chrono::steady_clock::duration mWorst{};
};

class PageTarget : public ViewDispatchTarget {
public:
    Vesk3EventListener* currentViewListener() override { return page; }
    Vesk3EventListener* page = nullptr;
};

std::vector<ProductPtr> benchProducts() {
    std::vector<ProductPtr> products;
    for (uint32_t code = 1; code <= kProducts; ++code) {
        auto product = std::make_shared<ProductCodeV3>();
        product->setCodeIndex(code);
        product->setMarket(2);  // the second market of the bundle's market file
        product->setName("合约" + std::to_string(code));
        product->setAlias("B" + std::to_string(code));
        product->setDot(2);
        product->setValid(true);
        products.push_back(product);
    }
    return products;
}

_tCurrentHQ quoteOf(int32_t code) {
    _tCurrentHQ quote;
    quote.CodeIndex = code;
    quote.Fore_Close_Price = 100000;
    quote.Open_Price = quote.High_Price = quote.Low_Price = quote.Close_Price = 100000;
    quote.Last_Price = 100000 + code;
    quote.Accept_Vol = 1000 + code;
    quote.Hold_Vol = 5000;
    for (int level = 1; level <= 10; ++level) {
        quote.bspv[level] = {100000 - level, 10L * level, 100000 + level, 10L * level};
    }
    return quote;
}

// Fields a push moves: prices, volumes and the first depth levels, all shown columns.
constexpr int32_t kPushedFields[] = {QuoteFieldId::kLast,    QuoteFieldId::kVolume,   QuoteFieldId::kOpenInterest,
                                     QuoteFieldId::kHigh,    QuoteFieldId::kLow,      QuoteFieldId::kTurnover,
                                     QuoteFieldId::kLevel1,  QuoteFieldId::kLevel1 + 1, QuoteFieldId::kLevel1 + 2,
                                     QuoteFieldId::kLevel1 + 3};

// Lets the GUI thread sleep in its event loop between events, as the program does.
void runEventLoopFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    const std::optional<Options> given = parse(argc, argv, status);
    if (!given) return status;
    const Options options = *given;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    MainThread::markCurrentThreadAsMain();
    MeasuredPoster poster;
    poster.install();

    // A data directory of its own.
    std::string home = (std::filesystem::temp_directory_path() / "nuvela-bench-XXXXXX").string();
    if (!::mkdtemp(home.data())) return 1;
    ::setenv("HOME", home.c_str(), 1);
    APData::getInstance().prepareDataDirectory();
    CodeTableV3& catalogue = CodeTableV3::getInstance();
    catalogue.setArchivesDeferred(true);
    catalogue.load();
    const std::vector<ProductPtr> products = benchProducts();
    catalogue.updateCodeTableV3("FutureTable.dat", 99, true, kProducts, ProductRecordEncoder::encode(products));
    TableHeader::List columns = TableHeader::createNetId();
    columns.resize(std::min<std::size_t>(columns.size(), kColumns));
    TableHeader::getInstance().setArrayShowHeaders(columns);

    // The fake boot and quote servers, and the logged-on futures client on the front.
    registerQuoteMessagePrototypes();
    registerSessionPrototypes();
    LoginEnvironment::pinToday(kToday);
    LoginEnvironment::pinMacDigest("0123456789ABCDEF0123456789ABCDEF");
    FakeBootServer boot;
    FakeQuoteServer futures;
    if (!boot.start() || !futures.start()) return 1;
    FakeLogonDesk desk(futures);
    FakeQuoteMarket market(futures);
    for (int32_t code = 1; code <= kProducts; ++code) market.setQuote(quoteOf(code));
    boot.setScript(BootScript::answering(BootAnswer::withConfig(
        BootConfigXml().addServer("127.0.0.1", futures.port(), "0100", "REG")
            .setUserInfo({{"OperEndTime", std::to_string(kToday)}}).text()).encode()));
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(boot.port());
    account->set_user("bench");
    account->set_password("bench");
    account->set_company("NV");
    account->set_group("");
    auto client = Vesk3Client::newClient();
    client->set_account(account);
    auto logon = std::make_shared<loadprogram::LogonListener>();
    client->setListener(logon);
    if (logon->logOn(client) != 0) {
        std::fprintf(stderr, "logon to the fake servers failed\n");
        return 1;
    }
    NetClient& front = NetClient::getInstance();
    client->setListener(front.listener());
    front.setNetClient(client);
    PageTarget target;
    front.setViewDispatchTarget(&target);

    // The page: 40 visible rows, 20 columns; it asks for its window at once.
    const int height = PriceTableView::kTabHeight + PriceTableView::kRowHeight * (kVisibleRows + 1);
    PriceTableView page(QRect(0, 0, kColumns * PriceTableView::kColumnWidth + 40, height));
    target.page = &page;
    page.show();
    std::set<int32_t> window;
    for (int32_t code = 1; code <= 2 * kVisibleRows; ++code) window.insert(code);
    if (!market.waitForSubscriptions(window, 10s)) {
        std::fprintf(stderr, "the page did not subscribe its rows\n");
        return 1;
    }
    runEventLoopFor(500ms);

    // The feed: every tick a push frame with rate/100 items on the visible window's codes.
    std::atomic<bool> feeding{true};
    std::atomic<long> itemsSent{0};
    const int itemsPerTick = std::max(1, static_cast<int>(options.rate * kFeedTick.count() / 1000));
    std::thread feeder([&] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> code(1, 2 * kVisibleRows);
        std::uniform_int_distribution<std::size_t> field(0, std::size(kPushedFields) - 1);
        std::uniform_int_distribution<int32_t> step(-20, 20);
        auto next = std::chrono::steady_clock::now();
        int second = 0;
        while (feeding) {
            std::vector<TSingleHQV3> items;
            items.reserve(static_cast<std::size_t>(itemsPerTick));
            for (int i = 0; i < itemsPerTick; ++i) {
                const int32_t id = kPushedFields[field(random)];
                const int32_t value = QuoteFieldId::isUnsignedPushValue(id) ? 1000 + std::abs(step(random)) * 50
                                                                             : 100000 + step(random);
                items.emplace_back(code(random), id, value);
            }
            second = (second + 1) % 60;
            market.pushChanges(10, 30, second, items);
            itemsSent += itemsPerTick;
            next += kFeedTick;
            std::this_thread::sleep_until(next);
        }
    });

    poster.startMeasuring();
    const double cpuStart = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventLoopFor(std::chrono::seconds(options.seconds));
    const double cpu = threadCpuSeconds() - cpuStart;
    const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
    const auto worst = poster.worst();
    feeding = false;
    feeder.join();

    std::printf("price table load: %d visible rows, %d columns, %.0f pushed items/s for %.1f s\n", kVisibleRows,
                kColumns, static_cast<double>(itemsSent.load()) / seconds, seconds);
    std::printf("GUI thread CPU share: %.1f %% of one core\n", 100.0 * cpu / seconds);
    std::printf("worst wait of an event for the GUI thread: %.2f ms\n",
                std::chrono::duration<double, std::milli>(worst).count());

    target.page = nullptr;
    front.reset();
    app.processEvents();
    client->shutdown();
    futures.stop();
    boot.stop();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
