/*
 * Gives the trade window tests a fake broker to talk to and a clean process state to run in. A
 * request from the real client reaches a fake HTTP or TCP server, whose handler passes it to the
 * gateway's answer; this asks one desk shared by both transports, and can delay, replace or
 * withhold the reply. The fixture moves HOME into a temporary directory, resets the singletons the
 * trade code shares, and undoes that after each test. Answers come back through the Qt event loop,
 * so a test must run one of the pump helpers before it looks at a result.
 */
#include "TradeUiFixture.h"

#include "foundation/ServerClock.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "platform/UserDefaults.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/TradeRequestRouter.h"
#include "trade/ImplTradeClientWithReturn.h"
#include "trade/TradeClientRouter.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeData.h"
#include "trade/TradeExchangeWorkers.h"
#include "tradeui/TradeRequestTracker.h"
#include "tradeui/TradeUnknownOrderFollower.h"

#include <QCoreApplication>
#include <QTest>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace nuvela::test {

namespace {

// The prices stand still, so a test can tell whether an order fills: a copper buy at 76600 is
// above 76520 and becomes a deal, one at 70000 rests.
std::shared_ptr<FixedBrokerMarket> fixedMarket() {
    auto products = std::make_shared<FixedBrokerMarket>();
    // Codes of the bundle's catalogue, so that the trade code table finds them.
    products->add(BrokerProduct{"cu2503", "铜2503", "上期所", 5, 10, 0}, 76520 * kDeskScale);
    products->add(BrokerProduct{"rb2505", "螺纹钢2505", "上期所", 10, 10, 0}, 3312 * kDeskScale);
    return products;
}

}  // namespace

// The desk and its account must be there before addLine starts a server, because the handler uses
// the desk from the first request on.
BrokerGateway::BrokerGateway(const std::string& type, BrokerTransport transport, std::chrono::seconds clockAhead)
    : mType(type), mTransport(transport), mMarket(fixedMarket()) {
    mDesk = std::make_unique<BrokerDesk>(mType, mMarket, BrokerDesk::exchangeClock(clockAhead));
    mDesk->addAccount(AccountSetup{kUser, kPassword});
    addLine(transport);
}

// A second transport can be opened on the same desk, so an order sent over one is seen over the
// other. Asking for a transport that is already open does nothing. The handler keeps a pointer to
// this gateway, which therefore must not move while a server runs.
void BrokerGateway::addLine(BrokerTransport transport) {
    const BrokerHandler handler = [this](const BrokerExchange& exchange) { return answer(exchange); };
    if (transport == BrokerTransport::Http && !mHttp) {
        mHttp = std::make_unique<FakeTradeHttpServer>(handler);
        EXPECT_TRUE(mHttp->start());
    } else if (transport == BrokerTransport::Tcp && !mLine) {
        mLine = std::make_unique<FakeTradeLineServer>(handler);
        // Set before start, so that no connection is served without it.
        mLine->setScrambledLines(mType == "zss2" || mType == "zss3" || mType == "zss4");
        EXPECT_TRUE(mLine->start());
    }
}

// The servers are stopped while the desk still exists, since a handler that is still running calls
// into it. Held orders are released first.
BrokerGateway::~BrokerGateway() {
    mDesk->releaseHeldOrders();
    if (mHttp) mHttp->stop();
    if (mLine) mLine->stop();
}

// The order of the steps decides what the desk has done when the client gives up. The delay and
// the hold come before the desk, so nothing is booked yet. A replaced or late answer comes after
// it, so an order is already booked although the client reads another text or none in time.
BrokerAnswer BrokerGateway::answer(const BrokerExchange& exchange) {
    const auto delay = mDelay.load();
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    AnswerTiming timing;
    {
        // The settings are copied under the lock and used outside it, so a sleeping exchange does
        // not block a test that changes them.
        const std::lock_guard<std::mutex> lock(mTimingMutex);
        timing = mTiming;
    }
    const auto startsWith = [&](const std::string& prefix) {
        // The empty prefix means that the rule is off. Without this check rfind would find the
        // empty text at position 0 and each rule would apply to every request.
        return !prefix.empty() && exchange.param.rfind(prefix, 0) == 0;
    };
    // A time already past returns at once, so the hold needs no clearing.
    if (startsWith(timing.heldPrefix)) std::this_thread::sleep_until(timing.heldUntil);
    // A fixed answer bypasses the desk altogether, so nothing sent is booked. The loaded pointer
    // keeps the text alive if the test sets another one meanwhile.
    if (const auto fixed = std::atomic_load(&mFixedAnswer)) return BrokerAnswer{*fixed};
    BrokerAnswer answered = mDesk->answer(exchange);
    if (startsWith(timing.replacedPrefix)) answered.text = timing.replacement;
    if (startsWith(timing.latePrefix)) std::this_thread::sleep_for(timing.late);
    return answered;
}

// There is one such rule at a time: a new call overwrites the former one, and an empty prefix
// turns it off. An exchange that has already copied its settings keeps the old rule.
void BrokerGateway::replaceAnswer(std::string prefix, std::string text) {
    const std::lock_guard<std::mutex> lock(mTimingMutex);
    mTiming.replacedPrefix = std::move(prefix);
    mTiming.replacement = std::move(text);
}

// With the prefix 11| and 200 ms, the desk handles an open-orders query at once and its answer
// leaves 200 ms later.
void BrokerGateway::answerLate(std::string prefix, std::chrono::milliseconds late) {
    const std::lock_guard<std::mutex> lock(mTimingMutex);
    mTiming.latePrefix = std::move(prefix);
    mTiming.late = late;
}

// The limit is a point in time and not a duration, so exchanges that arrive at different moments
// are let through together.
void BrokerGateway::holdUntil(std::string prefix, std::chrono::steady_clock::time_point until) {
    const std::lock_guard<std::mutex> lock(mTimingMutex);
    mTiming.heldPrefix = std::move(prefix);
    mTiming.heldUntil = until;
}

// Only texts that begin with the prefix count; an empty prefix counts them all.
std::size_t BrokerGateway::countParams(const std::string& prefix) const {
    const std::vector<std::string> texts = params();
    return static_cast<std::size_t>(
        std::count_if(texts.begin(), texts.end(), [&](const std::string& text) { return text.rfind(prefix, 0) == 0; }));
}

// An empty text is a fixed answer too, because the pointer is set. It does not bring the desk
// back.
void BrokerGateway::answerWith(std::string text) {
    std::atomic_store(&mFixedAnswer, std::make_shared<std::string>(std::move(text)));
}

// The result is 0 when that transport was not opened.
int BrokerGateway::port(BrokerTransport transport) const {
    if (transport == BrokerTransport::Http) return mHttp ? mHttp->port() : 0;
    return mLine ? mLine->port() : 0;
}

std::size_t BrokerGateway::exchangeCount() const {
    return (mHttp ? mHttp->exchanges().size() : 0) + (mLine ? mLine->exchanges().size() : 0);
}

// The HTTP texts come first and the TCP ones after them, so back is the latest request only while
// a single transport is in use. A TCP exchange without a parameter gives an empty text, which
// keeps the size equal to exchangeCount.
std::vector<std::string> BrokerGateway::params() const {
    std::vector<std::string> texts;
    if (mHttp)
        for (const auto& exchange : mHttp->exchanges()) texts.push_back(exchange.param);
    if (mLine)
        for (const auto& exchange : mLine->exchanges()) texts.push_back(exchange.param.value_or(""));
    return texts;
}

// The server objects stay, so their recorded exchanges can still be read afterwards. The
// destructor stops them a second time.
void BrokerGateway::kill() {
    if (mHttp) mHttp->stop();
    if (mLine) mLine->stop();
}

void BrokerGateway::stall() {
    if (mHttp) mHttp->stall();
    if (mLine) mLine->stall();
}

void BrokerGateway::closeWithoutByte() {
    if (mHttp) mHttp->closeWithoutByte();
    if (mLine) mLine->closeWithoutByte();
}

void BrokerGateway::answerOversize(std::size_t length) {
    if (mHttp) mHttp->answerOversize(length);
    if (mLine) mLine->answerOversize(length);
}

void BrokerGateway::answerRawBytes(std::string bytes) {
    if (mHttp) mHttp->answerRawBody(bytes);
    if (mLine) mLine->answerRaw(bytes);
}

// This ends the faults of the servers only; a delay, a prefix rule or a fixed answer set on the
// gateway stays in force.
void BrokerGateway::clearFault() {
    if (mHttp) mHttp->clearFault();
    if (mLine) mLine->clearFault();
}

TradeSite BrokerGateway::site(const std::string& name, BrokerTransport transport) const {
    return TradeSite(name, std::string("127.0.0.1"), std::to_string(port(transport)), mType,
                     std::string(transport == BrokerTransport::Http ? "http" : "tcp"));
}

// The push client is a process-wide object, so each attach needs a detach or the next test
// inherits the address.
bool TestPushServer::attach() {
    if (!start()) return false;
    ImplTradeClientWithReturn::newClient().setServer(std::string("127.0.0.1"), port());
    return true;
}

// The client closes and forgets the address before the server goes, so it has nothing left to
// reconnect to.
void TestPushServer::detach() {
    ImplTradeClientWithReturn::newClient().close();
    ImplTradeClientWithReturn::newClient().setServer(std::nullopt);
    stop();
}

// The sink keeps a pointer to this server, which must therefore live as long as the gateway's desk
// produces records.
void TestPushServer::carry(BrokerGateway& gateway) {
    gateway.desk().setRecordSink([this](const std::string& record) { pushRecord(record + "\r\n"); });
}

void TradeUiFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvela-tradeui-XXXXXX").string();
    // mkdtemp writes the directory's real name over the X characters, which is why it gets the
    // string's own buffer. If it fails, the assertion leaves SetUp before HOME is touched.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
    if (const char* before = std::getenv("HOME")) previousHome = before;
    // HOME changes before the sandbox is made and the dictionary reloaded, so that neither works
    // on the user's real settings.
    setenv("HOME", home.c_str(), 1);
    sandbox = std::make_unique<UserDefaultsSandbox>();
    TradeData& state = TradeData::getInstance();
    state.reloadDictionary();
    state.setLogin(nullptr, "", "", "");
    state.setIsLogin(false);
    state.setTradeCodeTable({});

    // The quote server's clock, which the ticket reads an order's sending time by, agrees
    // with the brokers' desks here (whatever a quote test set it to before).
    ServerClock::getInstance().set(std::chrono::system_clock::now());
    Timing timing;
    timing.connectTimeout = std::chrono::milliseconds(3000);
    timing.exchangeDeadline = std::chrono::milliseconds(5000);
    Timing::set(timing);
    TradeExchangeWorkers::getInstance().reopen();
    TradeClientRouter::install();
    // Alerts are recorded and answered with false, so a question counts as declined. A test that
    // wants an order to go out installs a presenter returning true.
    TradeAlert::setPresenter([this](const TradeAlertContent& content) {
        alerts.push_back(content);
        return false;
    });
    TradeSite::getInstance().array().clear();
}

void TradeUiFixture::TearDown() {
    // An order a test left unknown, and the numbers it knew, belong to that test's desk alone.
    startAfresh();
    // The workers end first and the events they posted are delivered next, while the session is
    // still set; otherwise an answer could arrive in the following test. The reopen makes the
    // workers usable again.
    TradeExchangeWorkers::getInstance().shutdown();
    TradeExchangeWorkers::getInstance().reopen();
    QCoreApplication::processEvents();
    TradeData& state = TradeData::getInstance();
    state.setLogin(nullptr, "", "", "");
    state.setIsLogin(false);
    state.setTradeCodeTable({});
    TradeRequestRouter::install(nullptr);
    TradeAlert::setPresenter({});
    TradeSite::getInstance().array().clear();
    Timing::reset();
    sandbox.reset();
    if (previousHome.empty())
        unsetenv("HOME");
    else
        setenv("HOME", previousHome.c_str(), 1);
    // The error code overload does not throw, so a directory that cannot be removed does not fail
    // the test.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

// Each site is copied, so later changes to the test's own object do not reach the list.
void TradeUiFixture::useSites(const std::vector<TradeSite>& sites) {
    auto& list = TradeSite::getInstance().array();
    list.clear();
    for (const TradeSite& site : sites) list.push_back(std::make_shared<TradeSite>(site));
}

bool TradeUiFixture::logInAt(BrokerGateway& gateway) { return logInAt(gateway, gateway.transport()); }

// The client is set as the session's before the login is sent, but the logged-in flag rises only
// once the broker accepts. A refusal and a time-out both return false and leave that client in
// place.
bool TradeUiFixture::logInAt(BrokerGateway& gateway, BrokerTransport transport, const std::string& user) {
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(gateway.port(transport));
    account->set_clientType(gateway.type());
    account->set_protocol(transport == BrokerTransport::Http ? "http" : "tcp");
    account->set_user(user);
    account->set_password(kPassword);
    auto client = Vesk3Client::newClient();
    client->set_account(account);
    TradeData::getInstance().setLogin(client, gateway.type(), user, kPassword);
    auto login = std::make_shared<TUserTradeLogin>();
    login->setReqUser(user);
    login->setReqPassWord(std::string(kPassword));
    std::optional<bool> accepted;
    TradeRequestTracker tracker;
    tracker.send<TUserTradeLogin>(client, login,
                                  [&](TUserTradeLogin& answered, Vesk3Context&) { accepted = answered.respIsSuccess(); });
    // The wait is tested first, so accepted is not read while it is still empty.
    if (!pumpUntil([&] { return accepted.has_value(); }) || !*accepted) return false;
    TradeData::getInstance().setIsLogin(true);
    return true;
}

bool TradeUiFixture::pumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    return QTest::qWaitFor(pred, static_cast<int>(timeout.count()));
}

void TradeUiFixture::pumpFor(std::chrono::milliseconds time) { QTest::qWait(static_cast<int>(time.count())); }

// Waits up to 10 seconds for the running exchanges to end and returns false if they do not. A
// finished worker may have only posted its answer, so the last 30 ms let the event loop deliver
// it.
bool TradeUiFixture::settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto& workers = TradeExchangeWorkers::getInstance();
    while (workers.runningCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pumpFor(std::chrono::milliseconds(30));  // the answers they posted
    return true;
}

// Both the follower and the holder are reset, since either could carry an unknown order into the
// next session.
void TradeUiFixture::startAfresh() {
    TradeUnknownOrderFollower::getInstance().sessionEnded();
    TradeData::getInstance().unknownOrder() = TradeUnknownOrderHolder();
}

// The catalogue is a singleton and is loaded once per process; later calls return at once. The
// deferral must be set before load to have an effect on it.
void TradeUiFixture::loadCatalogue() {
    static bool loaded = false;
    if (loaded) return;
    CodeTableV3& catalogue = CodeTableV3::getInstance();
    catalogue.setArchivesDeferred(true);
    catalogue.load();
    loaded = true;
}

void TradeUiFixture::useCopper() {
    auto exchange = std::make_shared<MarketV3>();
    exchange->setMarketName("上期所");
    auto copper = std::make_shared<ProductCodeV3>();
    copper->setCodeIndex(601);
    copper->setAlias("cu2503");
    copper->setName("cu2503");
    copper->setValid(true);
    copper->setProductCodeType(ProductCodeV3::kFutures);
    exchange->productCodeArray() = {copper};
    TradeData::getInstance().setTradeCodeTable({exchange});
}

// A file that does not exist gives an empty text and no error; defaultsFileExists tells the two
// cases apart.
std::string TradeUiFixture::defaultsText() const {
    std::ifstream in(sandbox->defaultsFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TradeUiFixture::defaultsFileExists() const { return std::filesystem::exists(sandbox->defaultsFile()); }

}  // namespace nuvela::test
