/*
 * Runs the login window's start path against local fakes and supplies the HTTP update server used
 * by the update check. SetUp pins process-wide state (timing, date, MAC digest), starts the
 * servers, attaches desks and markets to them, and scripts a boot answer that carries the futures
 * server's port. openLoginWindow then copies the bundle, writes a config.xml naming the boot,
 * stock and update servers, and builds the window from it. The test's settings are read at that
 * moment, so they must be made between SetUp and openLoginWindow. TearDown ends clients before
 * servers and undoes the pinned state before the temporary home is deleted.
 */
#include "StartupFixture.h"

#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/StringsTable.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/session/LoginEnvironment.h"
#include "quote/session/NetClient.h"
#include "quote/session/SessionPrototypes.h"
#include "shell/CatalogueArchiveWriter.h"
#include "shell/LoginView.h"
#include "shell/kit/APButton.h"
#include "shell/kit/BundleImage.h"
#include "support/Responder.h"
#include "support/boot/BootAnswer.h"
#include "support/boot/BootConfigXml.h"
#include "support/protocol/ProductRecordEncoder.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <QTest>

#include <filesystem>

namespace nuvela::test {

using namespace std::chrono_literals;

FakeUpdateServer::FakeUpdateServer() {
    mServer.Get("/version", [this](const httplib::Request&, httplib::Response& r) {
        // The padding makes the check cope with surrounding white space: "2026-12-07" is sent as "
        // 2026-12-07\r\n" and must still be taken as a newer build.
        r.set_content("  " + version() + "\r\n", "text/plain");
    });
    mServer.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    // The same answer under another host name: a redirect there must not be followed.
    mServer.Get("/elsewhere", [this](const httplib::Request&, httplib::Response& r) {
        // mPort is read when the request arrives, by which time the constructor has set it.
        r.set_redirect("http://localhost:" + std::to_string(mPort) + "/version");
    });
    mServer.Get("/stall", [this](const httplib::Request&, httplib::Response& r) {
        // Holds the request for about five seconds at most (1000 waits of 5 ms), far beyond the
        // check's deadline. The destructor sets mRelease to cut the wait short.
        for (int i = 0; i < 1000 && !mRelease; ++i) std::this_thread::sleep_for(5ms);
        r.set_content(version(), "text/plain");
    });
    mServer.Get("/image", [this](const httplib::Request&, httplib::Response& r) {
        // Counted before the status is chosen, so a download that is answered with 500 counts as a
        // request too.
        ++imageRequests;
        r.status = imageStatus();
        r.set_content(image, "application/octet-stream");
    });
    // Binding comes before the listener thread starts, so the port is known to url() and to the
    // handlers from the first request on.
    mPort = mServer.bind_to_any_port("127.0.0.1");
    // Throwing here is still simple: no thread has been started that would need joining.
    if (mPort <= 0) throw std::runtime_error("cannot bind the update server");
    // The constructor returns only once the server reports that it is running, so a test can use
    // url() straight away.
    mThread = std::thread([this] { mServer.listen_after_bind(); });
    while (!mServer.is_running()) std::this_thread::sleep_for(1ms);
}

FakeUpdateServer::~FakeUpdateServer() {
    // Must come before stop() and join(): a handler still waiting in "/stall" would otherwise hold
    // up the listener thread's end.
    mRelease = true;
    mServer.stop();
    mThread.join();
}

void FakeUpdateServer::setVersion(std::string version) {
    std::lock_guard lock(mAnswers);
    mVersion = std::move(version);
}

void FakeUpdateServer::setImageStatus(int status) {
    std::lock_guard lock(mAnswers);
    mImageStatus = status;
}

// Returns a copy made under the lock, so a handler can go on using the text while a test sets
// another version.
std::string FakeUpdateServer::version() const {
    std::lock_guard lock(mAnswers);
    return mVersion;
}

int FakeUpdateServer::imageStatus() const {
    std::lock_guard lock(mAnswers);
    return mImageStatus;
}

std::string FakeUpdateServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

namespace {

// Used both as the pinned current date and as OperEndTime in the boot answer, so the two always
// agree.
constexpr int32_t kToday = 20261206;

Timing startupTiming() {
    Timing timing;
    timing.connectTimeout = 1000ms;
    // Well below the five seconds of "/stall", so the check gives up before that answer comes.
    timing.exchangeDeadline = 1500ms;
    timing.keepAliveInterval = 200ms;
    timing.idlePoll = 10ms;
    timing.livenessIntervals = 50;
    timing.backoffInitial = 40ms;
    timing.backoffMax = 320ms;
    timing.startupTablesWait = 1500ms;
    timing.stockLogonWait = 1500ms;
    return timing;
}

// Encodes a table holding a single valid product; code 60001, for example, gets the alias
// "T60001".
Bytes productRecords(uint32_t codeIndex, int32_t type, const std::string& name) {
    auto product = std::make_shared<ProductCodeV3>();
    product->setCodeIndex(codeIndex);
    product->setName(name);
    product->setAlias("T" + std::to_string(codeIndex));
    product->setProductCodeType(type);
    product->setValid(true);
    return ProductRecordEncoder::encode({product});
}

void answerTableAfter(FakeQuoteServer& server, CodeTableAnswer answer, Millis delay) {
    // The answer and delay are captured by value because the handler runs long after this call has
    // returned. The sleep delays the reply, not the test that registers it.
    server.onOpcode(107, [answer, delay](const InboundFrame&, Responder& responder) {
        std::this_thread::sleep_for(delay);
        responder.send(QuoteReplyFrames::codeTableReply(answer));
    });
}

}  // namespace

void StartupFixture::SetUp() {
    Timing::set(startupTiming());
    LoginEnvironment::pinToday(kToday);
    LoginEnvironment::pinMacDigest("0123456789ABCDEF0123456789ABCDEF");
    registerQuoteMessagePrototypes();
    registerSessionPrototypes();
    home = std::make_unique<TemporaryHome>();
    ASSERT_TRUE(boot.start());
    // The futures server takes the reserved port so that a restart within a test comes back at the
    // address already handed out in the boot answer.
    ASSERT_TRUE(futures.start(futuresPort.number()));
    ASSERT_TRUE(stock.start());
    // Desks and markets work on servers owned by the fixture, which is why TearDown drops them
    // before stopping the servers.
    futuresDesk = std::make_unique<FakeLogonDesk>(futures);
    stockDesk = std::make_unique<FakeLogonDesk>(stock);
    futuresMarket = std::make_unique<FakeQuoteMarket>(futures);
    stockMarket = std::make_unique<FakeQuoteMarket>(stock);
    update = std::make_unique<FakeUpdateServer>();
    // Scripted after futures.start() because the answer contains the futures port. The stock
    // address travels another way, through config.xml.
    boot.setScript(BootScript::answering(
        BootAnswer::withConfig(BootConfigXml()
                                   .addServer("127.0.0.1", futures.port(), "0100", "REG")
                                   .setUserInfo({{"OperEndTime", std::to_string(kToday)}})
                                   .text())
            .encode()));
    // By default both tables come without delay; a test that needs a late table calls
    // answerCodeTables itself.
    answerCodeTables(0ms, 0ms);
}

void StartupFixture::TearDown() {
    NetClient::getInstance().reset();  // ends the clients before the fakes go
    login.reset();
    futuresMarket.reset();
    stockMarket.reset();
    futuresDesk.reset();
    stockDesk.reset();
    boot.stop();
    futures.stop();
    stock.stop();
    update.reset();
    // The resource directory must stop pointing into the temporary home before that is deleted.
    // Strings and images loaded from the copy are dropped with it, so the next test does not see
    // them.
    Bundle::setResourceDirectory("");
    StringsTable::reload();
    BundleImage::clearCache();
    LoginEnvironment::unpinAll();
    Timing::reset();
    // Posted leftovers of the ended clients run now, while their targets still exist.
    QCoreApplication::processEvents();
    // As on quitting, the catalogue's background write ends before its folder goes.
    CatalogueArchiveWriter::getInstance().finish();
    home.reset();
}

// The separate delays let a test have one market's table arrive late while the other is on time.
void StartupFixture::answerCodeTables(Millis futuresDelay, Millis stockDelay) {
    answerTableAfter(futures, {"FutureTable.dat", 2, false, 0, 1, productRecords(kFutureCode, 0, "测试期货")},
                     futuresDelay);
    answerTableAfter(stock, {"StockTable.dat", 2, false, 0, 1, productRecords(kStockCode, 1, "测试股票")},
                     stockDelay);
}

void StartupFixture::openLoginWindow() {
    bundleDir = home->path() + "/bundle";
    Bundle::setResourceDirectory("");  // copy from the build's bundle, not an earlier copy
    // A second call within one test would find the earlier copy, and the recursive copy below
    // fails on files that already exist.
    std::filesystem::remove_all(bundleDir);
    std::filesystem::copy(Bundle::resourceDirectory(), bundleDir, std::filesystem::copy_options::recursive);
    // With stockSiteUsable false the window gets a port on which no stock server of this fixture
    // listens.
    const std::string stockPort = stockSiteUsable ? std::to_string(stock.port())
                                                  : std::to_string(FakeQuoteServer::unusedPort());
    // AppVersion 2026-12-01 is what the update server's date is measured against. Its default
    // answer, 2000-01-01, is older, so tests that set no version get no update.
    const std::string config =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
        "  <Genernal AppUpdateUrl=\"" + update->url(updatePath) + "\" AppDownloadUrl=\"" + update->url("/image") +
        "\" AppVersion=\"2026-12-01\" AppBuildVersion=\"2026-12-01 09:00:00\" AppName=\"nuvela\"/>\n"
        "  <hqSite><hqSitItem name=\"test\" ip=\"127.0.0.1\" socketport=\"" + std::to_string(boot.port()) +
        "\" httpport=\"8080\" stockIp=\"127.0.0.1\" stockPort=\"" + stockPort + "\"/></hqSite>\n</config>\n";
    ASSERT_TRUE(writeFileAtomically(bundleDir + "/config.xml", config));
    // Runs after config.xml is written, so a test can alter that file too, and before anything is
    // loaded from the copy.
    if (prepareBundle) prepareBundle(bundleDir);
    // The directory has to change first: the strings are reloaded from it, and the window is built
    // from what it holds.
    Bundle::setResourceDirectory(bundleDir);
    StringsTable::reload();
    BundleImage::clearCache();
    login = std::make_unique<LoginWindowController>();
    login->showWindow();
}

// Needs an open login window, as login is null before openLoginWindow.
bool StartupFixture::updateCheckDone() { return !login->loginView()->updateCheckRunning(); }

void StartupFixture::pressLogin() {
    // The button is disabled while the update check runs, and a click on a disabled button does
    // nothing. A failed assertion here leaves only this helper; the calling test goes on unless it
    // checks for the failure.
    ASSERT_TRUE(waitUntil([&] { return login->loginView()->loginButton()->isEnabled(); }));
    QTest::mouseClick(login->loginView()->loginButton(), Qt::LeftButton);
}

}  // namespace nuvela::test
