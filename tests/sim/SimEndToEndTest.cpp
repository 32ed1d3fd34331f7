// The real nuvela-sim program, reached over its sockets by the client's own code: a
// login through its boot server, ten subscribed products whose pushed quotes stay
// sensible, history that agrees with the snapshot, the news list and its articles, the
// update check, a market frozen by a speed schedule, and a clean stop on SIGTERM.
#include "SimProcess.h"
#include "SimSession.h"
#include "SimTestSupport.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/TcpStream.h"
#include "quote/TQuoteSyncTime.h"
#include "quote/Vesk3Account.h"
#include "quote/messages/TQuoteHisEx.h"
#include "quote/messages/Vesk2ShortConnEngine.h"
#include "quote/wire/Vesk3PacketBuffer.h"
#include "support/FrameBuilder.h"
#include "support/FrameReader.h"
#include "sim/BundleSettings.h"
#include "sim/HistoryBuilder.h"
#include "sim/MarketClock.h"
#include "support/ReservedPort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using simtest::product;
using simtest::QuoteWatch;
using simtest::SimProcess;
using simtest::SimSession;

// These product types are the first half of a QuoteWatch::Key, so lookups in the page must use the
// same values as the subscriptions.
constexpr int32_t kFutures = 0;
constexpr int32_t kStocks = 1;

// Stops after 20 lines, so a rule broken on every push does not flood the failure message.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i) text += lines[i] + "\n";
    return text;
}

// The codes keep the order of the aliases, which lets a test pick a product by its position.
std::vector<int32_t> codesOf(int32_t type, const std::vector<std::string>& aliases) {
    std::vector<int32_t> codes;
    for (const auto& alias : aliases) codes.push_back(product(type, alias).codeIndex);
    return codes;
}

// Each test owns its simulator process, because the start time differs from test to test. The
// process is stopped in TearDown, which googletest also runs after a failed assertion, and an exit
// code other than 0 fails the test.
class SimEndToEndTest : public ::testing::Test {
protected:
    void launch(const std::string& start) {
        ASSERT_TRUE(sim_.start({"--seed", "11", "--speed", "1", "--start", start})) << sim_.errorOutput();
    }
    void TearDown() override {
        if (sim_.pid() > 0) {
            EXPECT_EQ(sim_.stop(), 0) << "nuvela-sim did not stop cleanly:\n" << sim_.errorOutput();
        }
    }
    SimProcess sim_;
};

TEST_F(SimEndToEndTest, PushedQuotesOfTenProductsStayConsistent) {
    launch("2026-12-07 10:00:00");
    SimSession session(sim_.ports());
    std::string error;
    ASSERT_TRUE(session.logIn(error)) << error;
    const auto futures = codesOf(kFutures, {"rb2505", "au2504", "cu2503", "IF2503", "m2505", "SR505", "i2505"});
    const auto stocks = codesOf(kStocks, {"600519", "601318", "600036"});
    session.subscribe(kFutures, futures);
    session.subscribe(kStocks, stocks);
    QuoteWatch& page = session.page();
    // Seven futures and three stocks make ten. Waiting for the snapshots comes first because the
    // page ignores field pushes for a product that has none.
    ASSERT_TRUE(session.runUntil([&] { return page.snapshots() == 10; }, 20s)) << page.snapshots() << " snapshots";

    // Every product moves, the busiest several times a second.
    const QuoteWatch::Key busiest{kFutures, futures.front()};
    // The minimum runs over all watched products, so a single one that stands still keeps the wait
    // going until the timeout. The first future, rb2505, must collect 12 pushes in the same time.
    ASSERT_TRUE(session.runUntil([&] { return page.minimumPushes() >= 4 && page.watched().at(busiest).pushes >= 12; }, 30s))
        << "fewest pushes " << page.minimumPushes() << ", busiest " << page.watched().at(busiest).pushes;
    EXPECT_TRUE(page.violations().empty()) << joined(page.violations());
    for (const auto& [key, watched] : page.watched()) {
        EXPECT_GT(watched.quote._currentHQ().Accept_Vol, 0) << key.second;
        EXPECT_EQ(watched.wholeQuotes, 0) << key.second;  // no new trading day at 10:00
    }
}

TEST_F(SimEndToEndTest, HistoryAgreesWithTheSnapshot) {
    // In the lunch break nothing trades, so the snapshot and the history show one moment.
    const std::string noon = "2026-12-07 12:00:00";
    launch(noon);
    SimSession session(sim_.ports());
    std::string error;
    ASSERT_TRUE(session.logIn(error)) << error;
    const std::vector<std::pair<int32_t, std::string>> picks = {
        {kFutures, "rb2505"}, {kFutures, "cu2503"}, {kFutures, "IF2503"}, {kStocks, "600519"}};
    // Each pick is subscribed in a call of its own, so three calls name the futures type, and the
    // four snapshots show that a later call does not displace an earlier one.
    for (const auto& [type, alias] : picks) session.subscribe(type, {product(type, alias).codeIndex});
    QuoteWatch& page = session.page();
    ASSERT_TRUE(session.runUntil([&] { return page.snapshots() == 4; }, 20s));

    const TDateTime today(MarketClock::dateTimeDays(simtest::wireMs(noon)));
    for (const auto& [type, alias] : picks) {
        SCOPED_TRACE(alias);
        const int32_t code = product(type, alias).codeIndex;
        const _tCurrentHQ& quote = page.watched().at({type, code}).quote._currentHQ();

        const auto minutes = session.history(type, code, TQuoteHisV3::kKindMinutes, 0, 0, today);
        ASSERT_TRUE(minutes);
        ASSERT_EQ(minutes->_resp_resCode(), 0);
        // Two records are the least that can serve here: the first holds the previous close and
        // the last the current state.
        ASSERT_GE(minutes->_resp_minutes().size(), 2u);
        EXPECT_EQ(minutes->_resp_minutes().front()._data().newPrice, quote.Fore_Close_Price);  // the reference record
        const _tAcceptMinHQ last = minutes->_resp_minutes().back()._data();
        EXPECT_EQ(last.newPrice, quote.Last_Price);
        EXPECT_EQ(last.acceptVol, quote.Accept_Vol);
        EXPECT_EQ(last.holdVol, quote.Hold_Vol);
        // The minute record stores the average as a distance from its price: a price of 3500 with
        // a difference of -4 means an average of 3496.
        EXPECT_EQ(last.newPrice + last.avPriceDif, quote.Account_Price);

        // Offset -1 with a count of 2 asks for the last two bars, the earlier one first. The
        // answer's offset is the place of that first bar in the whole series: counted from 0, the
        // past days end at kPastTradingDays - 1, and today follows them.
        const auto days = session.history(type, code, 4, -1, 2);
        ASSERT_TRUE(days);
        ASSERT_EQ(days->_resp_klines().size(), 2u);
        EXPECT_EQ(days->_resp_offset(), HistoryBuilder::kPastTradingDays - 1);
        const _tKLine yesterday = days->_resp_klines()[0]._data();
        const _tKLine bar = days->_resp_klines()[1]._data();
        // Today's bar is still being formed, so its close is the last price and its volume and
        // money are the day's totals up to now.
        EXPECT_EQ(yesterday.closePrice, quote.Fore_Close_Price);
        EXPECT_EQ(bar.openPrice, quote.Open_Price);
        EXPECT_EQ(bar.highPrice, quote.High_Price);
        EXPECT_EQ(bar.lowPrice, quote.Low_Price);
        EXPECT_EQ(bar.closePrice, quote.Last_Price);
        EXPECT_EQ(bar.acceptVol, quote.Accept_Vol);
        EXPECT_EQ(bar.holdVol, quote.Hold_Vol);
        EXPECT_EQ(bar.acceptMoney, quote.Accept_Money);
        EXPECT_EQ(bar.avPrice, quote.Account_Price);

        // With offset and count both 0 the answer must run over the full series and not come back
        // empty.
        const auto allDays = session.history(type, code, 4, 0, 0);
        ASSERT_TRUE(allDays);
        EXPECT_GE(allDays->_resp_klines().size(), 251u);  // at least the last 250 trading days and today
    }
}

TEST_F(SimEndToEndTest, NewsHeadlinesAndArticlesInChinese) {
    launch("2026-12-07 10:00:00");
    // The news server has a port of its own, so this test builds its client by hand instead of
    // using SimSession, and has to shut it down itself at the end.
    auto client = Vesk3Client::newClient();
    installSecondGenerationEngine(*client);
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(sim_.ports().news);
    account->set_user("trader01");
    account->set_password("nuvela");
    client->set_account(account);

    // Missing data becomes an empty list, so a failed request shows up in the size check below and
    // not as a bad dereference. Each call makes its own request and waiter, so one answer cannot
    // be taken for another.
    const auto ask = [&](const _tQuoteAlias2& code) {
        auto request = std::make_shared<TQuoteHisEx>();
        request->set_hisKind(TQuoteHisEx::kKindNews);
        TQuoteAlias2 alias;
        alias.set_qa2(code);
        request->set_code(alias);
        request->set_condition("reqkind=his,reqoffset=10000001-10000351,klinetimes=1");
        auto waiter = std::make_shared<simtest::EventWaiter>();
        request->setListener(waiter);
        client->sendRequest(request);
        EXPECT_TRUE(waiter->waitFor(request));
        return request->_resp_data().value_or(std::vector<TServersideNews>());
    };
    // The code with all bits set stands for no particular product, and the test expects the full
    // list for it.
    _tQuoteAlias2 everything;
    everything.mar = 0xFFFF;
    everything.alias2.fill(0xFF);
    const auto all = ask(everything);
    ASSERT_GT(all.size(), 20u);
    // The market starts at 10:00 and runs in real time, so headlines may appear while the test is
    // working. Five minutes of slack admit those but still reject a headline from later in the
    // day.
    const int64_t now = MarketClock::unixSeconds(simtest::wireMs("2026-12-07 10:05:00"));
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_TRUE(all[i]._title() && all[i]._url());
        EXPECT_LE(all[i]._newsTime(), now);
        if (i > 0) {
            // Equal times pass, since two headlines may share a moment.
            EXPECT_GE(all[i]._newsTime(), all[i - 1]._newsTime());  // oldest first
        }
    }
    _tQuoteAlias2 metals;
    metals.mar = 1;
    for (const auto& item : ask(metals)) {
        EXPECT_TRUE(item._newsKind() == 1 || (item._newsKind() >= 9 && item._newsKind() <= 15)) << item._newsKind();
    }

    // The list is oldest first, so the last item is the newest. Its title and url were checked in
    // the loop above, which makes the dereferences below valid.
    const auto& newest = all.back();
    const std::string base = "http://127.0.0.1:" + std::to_string(sim_.ports().http);
    // The url field is used as an id in the query string, not as a complete address.
    const HttpResponse article = httpGet(base + "/?id1=" + *newest._url());
    ASSERT_TRUE(article.ok()) << article.status << " " << article.error;
    EXPECT_NE(article.body.find(*newest._title()), std::string::npos) << article.body;
    EXPECT_NE(article.body.find("盘面"), std::string::npos);
    EXPECT_EQ(httpGet(base + "/?id1=nothing").status, 404);

    // The update check finds the bundle's own release: no newer build.
    const HttpResponse version = httpGet(base + "/update/version");
    ASSERT_TRUE(version.ok());
    EXPECT_EQ(version.body, BundleSettings::load().appVersion);
    EXPECT_EQ(httpGet(base + "/update/nuvela.dmg").status, 404);
    client->shutdown();
}

TEST(SimProgramTest, FixedPortsAreRelayedAndNamedByTheBootList) {
    // Reserved ports, standing in for the bundle's fixed ones.
    const test::ReservedPort boot = test::ReservedPort::take();
    const test::ReservedPort futures = test::ReservedPort::take();
    ASSERT_TRUE(boot.valid() && futures.valid());
    const int bootPort = boot.number();
    const int futuresPort = futures.number();
    // A writable array, because mkstemp replaces the X characters in place. The descriptor is
    // closed at once: just the unique name is needed, and the simulator fills the file.
    char portsFile[] = "/tmp/nuvela-sim-ports-XXXXXX";
    ::close(::mkstemp(portsFile));
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--boot-port", std::to_string(bootPort), "--futures-port", std::to_string(futuresPort),
                           "--start", "2026-12-07 10:00:00", "--ports-file", portsFile}))
        << sim.errorOutput();
    EXPECT_EQ(sim.ports().boot, bootPort);
    EXPECT_EQ(sim.ports().futures, futuresPort);
    // An unreadable file counts as empty text and fails the comparison. The file must hold the
    // READY line and one line break, nothing else.
    EXPECT_EQ(readWholeFile(portsFile).value_or(""), sim.ports().readyLine() + "\n");
    ::unlink(portsFile);
    {
        // The inner block ends the session before the simulator is told to stop.
        SimSession session(sim.ports());
        std::string error;
        ASSERT_TRUE(session.logIn(error)) << error;  // the boot list sends the client to the relayed port
        session.subscribe(kFutures, {product(kFutures, "rb2505").codeIndex});
        ASSERT_TRUE(session.runUntil([&] { return session.page().minimumPushes() >= 2; }, 20s));
        EXPECT_TRUE(session.page().violations().empty()) << joined(session.page().violations());
    }
    EXPECT_EQ(sim.stop(), 0) << sim.errorOutput();
}

// A broker port another program holds costs only that server: the market starts, says
// which server it runs without, and leaves it out of its READY line.
TEST(SimProgramTest, ATakenTradeReturnPortLeavesThatServerOutAndTheMarketRuns) {
    // SOCK_CLOEXEC keeps the simulator, a child process, from inheriting this socket, so the port
    // is held by the test alone.
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which lets the system choose a free one; getsockname
    // then reads back which it was, in network byte order.
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int taken = ntohs(address.sin_port);

    SimProcess sim;
    // The result is kept in a variable so that the holder is closed whether or not the start
    // worked. Closing it earlier would free the port before the simulator had tried it.
    const bool started = sim.start({"--trade-return-port", std::to_string(taken)});
    ::close(holder);
    ASSERT_TRUE(started) << sim.errorOutput();
    // A port of 0 in the parsed READY line means that the server is not there.
    EXPECT_EQ(sim.ports().tradeReturn, 0);
    EXPECT_FALSE(sim.ports().brokers.empty()) << "the gateways still run";
    EXPECT_NE(sim.errorOutput().find(std::to_string(taken)), std::string::npos) << sim.errorOutput();
    SimSession session(sim.ports());
    std::string error;
    EXPECT_TRUE(session.logIn(error)) << error;
    EXPECT_EQ(sim.stop(), 0) << sim.errorOutput();
}

// The market time a quote server's time-sync answer (120) gives, on a connection of its
// own; 0 without an answer.
int64_t timeSyncAnswer(int port) {
    auto stream = TcpStream::connect("127.0.0.1", port, 2s);
    if (!stream) return 0;
    stream->setIdleTimeout(5s);
    const Bytes request = FrameBuilder(TQuoteSyncTime::kOpCode).writeDWord(0).writeDWord(0).build();
    if (!stream->writeAll(request.data(), request.size())) return 0;
    Bytes frame;
    // At first just the prefix is wanted. Once it is complete, its first four bytes, lowest first,
    // add the length of the rest: 2C 01 00 00 is 300, so 300 more bytes are read.
    std::size_t wanted = kFramePrefixSize;
    uint8_t buffer[256];
    while (frame.size() < wanted) {
        // Never asks for more than the frame still lacks, so no byte of a following frame is
        // taken. A frame longer than the buffer takes several rounds.
        const ssize_t got = stream->readSome(buffer, std::min(sizeof buffer, wanted - frame.size()));
        // A closed connection, an error or a timeout in the middle of a frame counts as no answer.
        if (got <= 0) return 0;
        frame.insert(frame.end(), buffer, buffer + got);
        if (frame.size() == kFramePrefixSize && wanted == kFramePrefixSize)
            wanted += uint32_t(frame[0]) | uint32_t(frame[1]) << 8 | uint32_t(frame[2]) << 16 | uint32_t(frame[3]) << 24;
    }
    FrameReader reader(frame);
    if (reader.opcode() != TQuoteSyncTime::kOpCode) return 0;
    // The answer carries the time as a double in days; it is converted to milliseconds so that
    // callers can compare it with wireMs.
    return MarketClock::wireMsOfDateTimeDays(reader.readDouble());
}

// A speed of 0 from a market time on freezes the market there: the time-sync answers and
// the quotes stand at that moment, no push comes any more, and the servers still answer.
TEST(SimProgramTest, ASpeedOfZeroFreezesTheMarketAtItsTime) {
    SimProcess sim;
    // Ten market seconds at 20 times real time pass in half a second, so the freeze comes soon
    // after the start, perhaps even before the login is done.
    ASSERT_TRUE(sim.start({"--seed", "11", "--start", "2026-12-07 09:32:50", "--speed", "20", "--speed-at",
                           "2026-12-07 09:33:00=0"}))
        << sim.errorOutput();
    {
        SimSession session(sim.ports());
        std::string error;
        ASSERT_TRUE(session.logIn(error)) << error;
        const int32_t code = product(kFutures, "rb2505").codeIndex;
        session.subscribe(kFutures, {code});
        QuoteWatch& page = session.page();
        ASSERT_TRUE(session.runUntil([&] { return page.snapshots() == 1; }, 20s));

        // Asks the stock server although the watched product is a future: the freeze has to hold
        // for both.
        const auto serverTime = [&] { return timeSyncAnswer(sim.ports().stock); };
        const int64_t frozen = simtest::wireMs("2026-12-07 09:33:00");
        int64_t time = serverTime();
        // Polls up to 100 times with 100 ms between. A missing answer gives 0, which is below the
        // freeze time and so leads to another try, while a time beyond it fails at once.
        for (int i = 0; i < 100 && time != frozen; ++i) {
            EXPECT_LT(time, frozen) << "the clock ran past its freeze";
            session.runUntil([] { return false; }, 100ms);
            time = serverTime();
        }
        ASSERT_EQ(time, frozen) << "the clock never reached its freeze (10 s at 20 times real time)";

        // The condition is never true, so this is a plain wait in which events are still
        // delivered. Without it, a last push still on its way would be counted as one sent after
        // the freeze.
        session.runUntil([] { return false; }, 1s);  // the step that reached the freeze has pushed
        const int frames = page.pushFrames();
        session.runUntil([] { return false; }, 2s);
        EXPECT_EQ(serverTime(), frozen);
        EXPECT_EQ(page.pushFrames(), frames) << "a frozen market pushed";
        // Quote times are in seconds and wireMs gives milliseconds, hence the division.
        EXPECT_EQ(page.watched().at({kFutures, code}).quote._currentHQ().UpdateTime, frozen / 1000);
        const auto minutes = session.history(kFutures, code, TQuoteHisV3::kKindMinutes, 0, 0);
        ASSERT_TRUE(minutes) << "the history server stopped answering";
        ASSERT_FALSE(minutes->_resp_minutes().empty());
        EXPECT_EQ(minutes->_resp_minutes().back()._data().time, frozen / 1000)
            << "the running minute is the one the freeze began";
    }
    EXPECT_EQ(sim.stop(), 0) << sim.errorOutput();
}

TEST(SimProgramTest, RefusesBadOptionsAndTellsTheReadyPorts) {
    SimProcess wrong;
    // The start fails because the program ends without becoming ready; stop then reports the exit
    // code it left, 2 for bad options.
    EXPECT_FALSE(wrong.start({"--speed", "fast"}, 20s));
    EXPECT_EQ(wrong.stop(), 2);
    EXPECT_NE(wrong.errorOutput().find("--speed"), std::string::npos);

    // The line names no trade-return port and no brokers. Printing it again must leave them out,
    // not write them as 0, for the text to come back unchanged.
    const auto ports = SimProcess::parseReadyLine("READY boot=7001 futures=7002 stock=7003 news=7004 http=8080");
    ASSERT_TRUE(ports);
    EXPECT_EQ(ports->readyLine(), "READY boot=7001 futures=7002 stock=7003 news=7004 http=8080");
}

}  // namespace
}  // namespace nuvela
