/*
 * Runs the session tests against fake servers inside the process: a boot server that answers with
 * a configuration, and a futures and a stock quote server that take the logons. SetUp fixes the
 * timing, date and MAC digest, starts the servers and scripts the boot answer. A test then makes a
 * client, which knows either the boot server or the stock server, and logs it on. Events reach a
 * recording listener under a mutex, and the logon helpers block on that listener until the event
 * of their own request arrives. TearDown ends the clients before the servers they talk to.
 */
#include "SessionTestSupport.h"

#include "quote/TQuoteSyncTime.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TCodeTableReq.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/TServerSyncTime.h"
#include "quote/session/LoginEnvironment.h"
#include "quote/session/RequestLogin_boot.h"
#include "quote/session/SessionPrototypes.h"
#include "quote/session/TQuoteUserLogonV3.h"
#include "quote/session/TStockUserLogonV3.h"
#include "support/boot/BootAnswer.h"
#include "support/boot/BootConfigXml.h"

namespace nuvela::sessiontest {

// Starts from a default Timing, so a field not set here keeps its default. A pause that doubles
// from backoffInitial reaches backoffMax after three steps: 40, 80, 160, 320 ms.
Timing sessionTiming() {
    Timing timing;
    timing.connectTimeout = 1000ms;
    timing.exchangeDeadline = 1500ms;  // the inner logon is waited for 1000 ms of it
    timing.keepAliveInterval = 100ms;
    timing.idlePoll = 10ms;
    timing.livenessIntervals = 50;  // 5 s: only the liveness test comes near it
    timing.backoffInitial = 40ms;
    timing.backoffMax = 320ms;
    timing.stockLogonWait = 1500ms;
    return timing;
}

// The first matching cast decides the name. A null request fails every cast and so gives "other".
std::string kindOf(const Vesk3Request* request) {
    if (dynamic_cast<const RequestLogin_boot*>(request)) return "boot";
    if (dynamic_cast<const TQuoteUserLogonV3*>(request)) return "quote-logon";
    if (dynamic_cast<const TStockUserLogonV3*>(request)) return "stock-logon";
    if (dynamic_cast<const TCodeTableReq*>(request)) return "code-table";
    if (dynamic_cast<const TQuoteSyncTime*>(request)) return "sync";
    if (dynamic_cast<const TServerSyncTime*>(request)) return "server-clock";
    if (dynamic_cast<const TQuoteZipHQV3*>(request)) return "push";
    if (dynamic_cast<const TQuoteReqPriceTable*>(request)) return "snapshot";
    return "other";
}

// The error code and the master flag are read here, on the delivering thread, because both can
// change once the event has passed; the entry keeps them as they were on arrival.
void RecordingListener::onEvent(std::shared_ptr<Vesk3Event> event) {
    const auto context = event->getContext();
    const auto request = context->getRequest();
    const auto client = context->getClient();
    Entry entry{kindOf(request.get()), request->getErrorCode(), client && client->isMasterContext(context.get()),
                event};
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEntries.push_back(std::move(entry));
    }
    // Notified after the lock is released, so a woken waiter can take the mutex at once.
    mChanged.notify_all();
}

std::vector<RecordingListener::Entry> RecordingListener::entries() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEntries;
}

std::vector<std::string> RecordingListener::kinds() const {
    std::vector<std::string> kinds;
    for (const auto& entry : entries()) kinds.push_back(entry.kind);
    return kinds;
}

// Each wake-up counts again from the first entry, so an event that arrived before the call counts
// too. With "boot", "sync", "boot" recorded, a count of 2 returns the third entry. A timeout gives
// an empty optional, and so does a count of 0, since the counter is already 1 at the first match.
std::optional<RecordingListener::Entry> RecordingListener::waitFor(const std::string& kind, std::size_t count,
                                                                   Millis timeout) const {
    std::unique_lock<std::mutex> lock(mMutex);
    std::optional<Entry> found;
    mChanged.wait_for(lock, timeout, [&] {
        std::size_t seen = 0;
        for (const auto& entry : mEntries) {
            if (entry.kind == kind && ++seen == count) {
                found = entry;
                return true;
            }
        }
        return false;
    });
    return found;
}

// The servers start before the desks and markets are built on them, and before goodConfig() reads
// the futures port. A failed ASSERT leaves SetUp early, but TearDown still runs, then with null
// desks and markets.
void SessionTest::SetUp() {
    Timing::set(sessionTiming());
    LoginEnvironment::pinToday(kToday);
    LoginEnvironment::pinMacDigest(kMacDigest);
    registerSessionPrototypes();
    ASSERT_TRUE(boot.start());
    ASSERT_TRUE(futures.start(futuresPort.number()));
    ASSERT_TRUE(stock.start());
    futuresDesk = std::make_unique<FakeLogonDesk>(futures);
    stockDesk = std::make_unique<FakeLogonDesk>(stock);
    futuresMarket = std::make_unique<FakeQuoteMarket>(futures);
    stockMarket = std::make_unique<FakeQuoteMarket>(stock);
    answerBootWith(goodConfig());
}

void SessionTest::TearDown() {
    for (const auto& client : clients) {
        client->shutdown();
        client->setListener(nullptr);  // a recording listener keeps events, and they the client
    }
    clients.clear();
    // The markets and desks were built on the quote servers, so they go before those stop.
    futuresMarket.reset();
    stockMarket.reset();
    futuresDesk.reset();
    stockDesk.reset();
    boot.stop();
    futures.stop();
    stock.stop();
    // The pins and the timing are static state that would otherwise carry over into the next test.
    LoginEnvironment::unpinAll();
    Timing::reset();
}

// Reads the futures port at the time of the call, so that server must already be listening.
std::string SessionTest::goodConfig() const {
    return BootConfigXml()
        .addServer("127.0.0.1", FakeQuoteServer::unusedPort(), "1000", "NOT-THIS")
        .addServer("127.0.0.1", futures.port(), "0100", kRegCode)
        .addServer("127.0.0.1", FakeQuoteServer::unusedPort(), "0111", "NOR-THIS")
        .setUserInfo({{"OperEndTime", std::to_string(kToday)}, {"GSInfo", "总部"}, {"AuthNews", "1"}})
        .text();
}

void SessionTest::answerBootWith(const std::string& config) {
    boot.setScript(BootScript::answering(BootAnswer::withConfig(config).encode()));
}

// The account names the boot server alone; the futures address reaches the client through the boot
// answer. Nothing is sent until a logon is.
std::shared_ptr<Vesk3Client> SessionTest::quoteClient(std::shared_ptr<Vesk3EventListener> listener) {
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(boot.port());
    account->set_user(kUser);
    account->set_password(kPassword);
    account->set_company(kCompany);
    account->set_group("");
    auto client = Vesk3Client::newClient();
    client->set_account(std::move(account));
    client->setListener(std::move(listener));
    clients.push_back(client);
    return client;
}

std::shared_ptr<Vesk3Client> SessionTest::stockClient(std::shared_ptr<Vesk3EventListener> listener) {
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(stock.port());
    account->set_user(kUser);
    account->set_password(kPassword);
    account->set_company(kCompany);
    auto client = Vesk3Client::newClient();
    // The account is copied, not moved, because the next line still reads its host and port.
    client->set_account(account);
    client->setHost(account->getHost(), account->getPort());
    client->setListener(std::move(listener));
    clients.push_back(client);
    return client;
}

// The listener must be the one set on the client. A login can record several "quote-logon" events,
// so the loop walks them in order and compares request pointers: if the inner logon comes first,
// seen = 1 is passed over and seen = 2 matches. Each step has its own full timeout. INT32_MIN,
// with a test failure, means that no matching event came.
int32_t SessionTest::bootLogOn(const std::shared_ptr<Vesk3Client>& client, RecordingListener& listener) {
    const auto logon = std::make_shared<TQuoteUserLogonV3>();
    client->sendRequest(logon);
    // The outer logon's event is the last of the login; it never is the master.
    for (std::size_t seen = 1;; ++seen) {
        const auto entry = listener.waitFor("quote-logon", seen);
        if (!entry) {
            ADD_FAILURE() << "the logon gave no event";
            return INT32_MIN;
        }
        if (entry->event->getContext()->getRequest() == logon) return logon->getErrorCode();
    }
}

int32_t SessionTest::stockLogOn(const std::shared_ptr<Vesk3Client>& client, RecordingListener& listener) {
    const auto logon = std::make_shared<TStockUserLogonV3>();
    // Set before sending, since the request has to carry it when the client handles it.
    logon->setPropertyValue("YES", RequestLogin_boot::fieldNotBoot());
    client->sendRequest(logon);
    for (std::size_t seen = 1;; ++seen) {
        const auto entry = listener.waitFor("stock-logon", seen);
        if (!entry) {
            ADD_FAILURE() << "the stock logon gave no event";
            return INT32_MIN;
        }
        if (entry->event->getContext()->getRequest() == logon) return logon->getErrorCode();
    }
}

// Gives the connection of the newest logon, or 0 when none has arrived. Working on one local copy
// keeps the empty check and back() on the same list.
int SessionTest::lastLogonConnection(const FakeLogonDesk& desk) {
    const auto logons = desk.logons();
    return logons.empty() ? 0 : logons.back().connectionId;
}

}  // namespace nuvela::sessiontest
