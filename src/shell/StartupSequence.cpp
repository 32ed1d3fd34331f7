/*
 * Takes a login from the quote logon through an optional stock logon to the merge of the code
 * tables, then leaves the clients to the connection front. Answers come in through
 * StartupListener, which posts them to the GUI thread, where handle() picks the step from the
 * request and the current state. Each step sends the next request itself, and two single-shot
 * timers move things on when an answer stays out. The generation number and the shared Link keep
 * late answers away from a newer attempt or a destroyed machine.
 */
#include "shell/StartupSequence.h"

#include "foundation/HqSite.h"
#include "foundation/SitePort.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "shell/CatalogueArchiveWriter.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Timing.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TCodeTableReq.h"
#include "quote/session/NetClient.h"
#include "quote/session/RequestLogin_boot.h"
#include "quote/session/TQuoteUserLogonV3.h"
#include "quote/session/TStockUserLogonV3.h"
#include "quote/session/Vesk3UserLogon.h"

namespace nuvela {

// Only touched on the GUI thread: the machine clears it when it goes away.
struct StartupSequence::Link {
    StartupSequence* sequence = nullptr;
};

namespace {

constexpr const char* kCompany = "NV";

// A null request fails all three casts and gives false, so events without a context or request go
// to the connection front.
bool isStartupRequest(const Vesk3Request* request) {
    return dynamic_cast<const Vesk3UserLogon*>(request) || dynamic_cast<const RequestLogin_boot*>(request) ||
           dynamic_cast<const TCodeTableReq*>(request);
}

// The listener of both clients during the start-up: the logon and code-table answers go
// to the machine on the GUI thread, everything else (time-sync answers, pushes) to the
// connection front as it would after the start-up.
class StartupListener : public Vesk3EventListener {
public:
    StartupListener(std::shared_ptr<StartupSequence::Link> link, uint64_t generation)
        : mLink(std::move(link)), mGeneration(generation) {}

    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        const auto context = event ? event->getContext() : nullptr;
        const auto request = context ? context->getRequest() : nullptr;
        if (!isStartupRequest(request.get())) {
            NetClient::getInstance().onEvent(std::move(event));
            return;
        }
        // The task owns the Link, not the machine: if the machine is destroyed before the task
        // runs, the pointer in the Link is null and the event is dropped.
        MainThread::post([link = mLink, event = std::move(event), generation = mGeneration] {
            if (link->sequence) link->sequence->handle(event, generation);
        });
    }

private:
    std::shared_ptr<StartupSequence::Link> mLink;
    uint64_t mGeneration;
};

std::optional<int32_t> portOf(const HqSite::Text& text) { return SitePort::parse(text); }

std::shared_ptr<Vesk3Account> makeAccount(const std::string& host, int32_t port, const std::string& user,
                                          const std::string& password) {
    auto account = std::make_shared<Vesk3Account>();
    account->set_host(host);
    account->set_port(port);
    account->set_user(user);
    account->set_password(password);
    account->set_group("");
    account->set_company(kCompany);
    return account;
}

// The listener is removed before the shutdown, so events the shutdown raises are not delivered to
// it. The reference empties the caller's member, which makes a second call, or a call for a client
// that was not created, do nothing.
void shutdownClient(std::shared_ptr<Vesk3Client>& client) {
    if (!client) return;
    client->setListener(nullptr);
    client->shutdown();
    client.reset();
}

}  // namespace

StartupSequence::StartupSequence(Observer& observer) : mObserver(observer), mLink(std::make_shared<Link>()) {
    mLink->sequence = this;
    mStockTimer.setSingleShot(true);
    mTablesTimer.setSingleShot(true);
    // The state test makes a timeout harmless once the machine has moved on from the step it was
    // guarding.
    QObject::connect(&mStockTimer, &QTimer::timeout, [this] {
        if (mState == State::StockOn) stockGivenUp();
    });
    QObject::connect(&mTablesTimer, &QTimer::timeout, [this] {
        if (mState == State::TablesLoading) finish();
    });
}

StartupSequence::~StartupSequence() {
    mLink->sequence = nullptr;
    // After finish() the clients' events belong to the connection front, so they are left running;
    // in an earlier state the machine ends them itself.
    if (mState != State::Done) {
        shutdownClient(mStockClient);
        shutdownClient(mQuoteClient);
    }
}

// Stamps the listener with the current generation, so login() has to raise the number before it
// calls this. Both clients of one attempt carry the same number.
std::shared_ptr<Vesk3EventListener> StartupSequence::makeListener() {
    return std::make_shared<StartupListener>(mLink, mGeneration);
}

bool StartupSequence::login(const std::string& user, const std::string& password) {
    assertGuiThread();
    if (mState != State::Idle) return false;
    const HqSite::List& sites = HqSite::getInstance().arrayHqSite();
    // Only the first site is tried. A refusal here changes neither state nor generation, so
    // login() can be called again.
    if (sites.empty() || !sites.front()->isUsableForLogin()) return false;
    const HqSite& site = *sites.front();
    mUser = user;
    mPassword = password;
    ++mGeneration;
    mState = State::LoggingIn;
    mStockOn = mFutureTableIn = mStockTableIn = false;
    mQuoteClient = Vesk3Client::newClient();
    mQuoteClient->set_account(makeAccount(*site.siteIp(), *portOf(site.siteSocketPort()), user, password));
    mQuoteClient->setListener(makeListener());
    // The request is kept because handle() recognises the answer by comparing pointers with it.
    mQuoteLogon = std::make_shared<TQuoteUserLogonV3>();
    mObserver.startupProgress("loginInfoTip");
    mQuoteClient->sendRequest(mQuoteLogon);
    return true;
}

void StartupSequence::handle(const std::shared_ptr<Vesk3Event>& event, uint64_t generation) {
    assertGuiThread();
    if (generation != mGeneration || !event) return;  // a superseded attempt
    const auto context = event->getContext();
    const auto request = context ? context->getRequest() : nullptr;
    if (!request) return;
    // The request is not null here, so a stock logon that has not been created yet cannot match by
    // accident. An answer arriving in another state falls through without effect.
    if (request == mQuoteLogon && mState == State::LoggingIn) {
        onQuoteLogon(*request);
    } else if (request == mStockLogon && mState == State::StockOn) {
        onStockLogon(*request);
    } else if (auto* table = dynamic_cast<TCodeTableReq*>(request.get()); table && mState == State::TablesLoading) {
        // Answers on the long connection are parsed into objects of their own: the client
        // that delivered one tells which table it is.
        const auto client = context->getClient();
        // Testing the client for null matters because mStockClient is null when the start-up runs
        // without stocks. The flags drop a second answer for the same table.
        if (client && client == mQuoteClient && !mFutureTableIn) {
            onCodeTable(*table, true);
        } else if (client && client == mStockClient && !mStockTableIn) {
            onCodeTable(*table, false);
        }
    }
}

void StartupSequence::onQuoteLogon(const Vesk3Request& logon) {
    if (!logon.isSuccess()) {
        nlog("loginError:%d", logon.getErrorCode());
        fail();
        return;
    }
    // This state lasts only for the observer call below; startStockLogon() replaces it at once.
    mState = State::QuoteOn;
    mObserver.startupProgress("loginSucceedTip");
    startStockLogon();
}

void StartupSequence::startStockLogon() {
    mState = State::StockOn;
    const HqSite& site = *HqSite::getInstance().arrayHqSite().front();
    const std::optional<int32_t> port = portOf(site.siteStockPort());
    // A missing or empty address, or a port that does not parse, is treated like a failed stock
    // logon: the start-up goes on with futures alone.
    if (!site.siteStockIp() || site.siteStockIp()->empty() || !port) {
        stockGivenUp();
        return;
    }
    mStockClient = Vesk3Client::newClient();
    auto account = makeAccount(*site.siteStockIp(), *port, mUser, mPassword);
    // Host and port are read here because the next line moves the account away.
    mStockClient->setHost(account->getHost(), account->getPort());
    mStockClient->set_account(std::move(account));
    mStockClient->setListener(makeListener());
    mStockLogon = std::make_shared<TStockUserLogonV3>();
    mStockLogon->setPropertyValue(Vesk3UserLogon::kYes, RequestLogin_boot::fieldNotBoot());
    mStockTimer.start(Timing::current().stockLogonWait);
    mStockClient->sendRequest(mStockLogon);
}

void StartupSequence::onStockLogon(const Vesk3Request& logon) {
    mStockTimer.stop();
    if (!logon.isSuccess()) {
        nlog("stock 登录失败");
        stockGivenUp();
        return;
    }
    nlog("股票 登录成功");
    mStockOn = true;
    requestTables();
}

// Shared by the three ways to lose stocks: no usable address, a timeout and a refused logon.
// mStockOn must be false before requestTables(), which reads it to decide what to ask for and what
// to wait for.
void StartupSequence::stockGivenUp() {
    mStockTimer.stop();
    shutdownClient(mStockClient);
    mStockOn = false;
    requestTables();
}

void StartupSequence::sendTable(const std::shared_ptr<Vesk3Client>& client,
                                                          uint32_t version, const std::string& fileName) {
    auto table = std::make_shared<TCodeTableReq>();
    table->set_req_version(version);
    table->set_req_zipKind(0);
    table->set_req_fileName(fileName);
    client->sendRequest(std::move(table));
}

// Each table is asked on its own client, which is how handle() tells the answers apart. With
// stocks both flags start false and two answers are needed; without stocks mStockTableIn starts
// true and the futures answer alone completes the pair.
void StartupSequence::requestTables() {
    mState = State::TablesLoading;
    NetClient& front = NetClient::getInstance();
    const CodeTableV3& catalogue = CodeTableV3::getInstance();
    mStockTableIn = !mStockOn;  // without stocks there is no stock table to wait for
    if (mStockOn) {
        front.setNetStockClient(mStockClient);
        sendTable(mStockClient, catalogue.FileVersionStock(), CodeTableV3::kStockTableFile);
    }
    front.setNetClient(mQuoteClient);
    mObserver.startupProgress("codeUpdateTip");
    mTablesTimer.start(Timing::current().startupTablesWait);
    sendTable(mQuoteClient, catalogue.FileVersion(), CodeTableV3::kFutureTableFile);
}

// An answer without codes or data counts as received but leaves the catalogue as it is. The count
// is tested for being positive before the cast, so a negative one cannot become a huge unsigned
// number.
void StartupSequence::onCodeTable(TCodeTableReq& table, bool futures) {
    (futures ? mFutureTableIn : mStockTableIn) = true;
    const bool failed = !table.isSuccess() || table._resp_err() != 0;
    if (!failed && table._resp_codeNum() > 0 && !table._resp_data().empty()) {
        CodeTableV3::getInstance().updateCodeTableV3(table._resp_fileName(), table._resp_version(),
                                                     table._resp_isAll(),
                                                     static_cast<uint32_t>(table._resp_codeNum()),
                                                     table._resp_data());
        CatalogueArchiveWriter::getInstance().saveIfPending();
    }
    // One failed table ends the wait even if the other is still outstanding; the start-up then
    // finishes with the catalogue it has.
    if (failed || (mFutureTableIn && mStockTableIn)) finish();
}

// Reached from the last table answer, a failed one or the timeout. Done is set first: no branch of
// handle() and no timer accepts that state, so startupDone() cannot be sent twice.
void StartupSequence::finish() {
    mState = State::Done;
    mTablesTimer.stop();
    mStockTimer.stop();
    // From here on the pages get the clients' events through the connection front.
    const auto front = NetClient::getInstance().listener();
    if (mQuoteClient) mQuoteClient->setListener(front);
    if (mStockClient) mStockClient->setListener(front);
    mObserver.startupProgress("codeUpdateSucceedTip");
    mObserver.startupDone();
}

void StartupSequence::fail() {
    // For example, the first login runs as generation 1, its failure makes it 2 and the next login
    // 3, so an answer still queued with 1 matches neither.
    ++mGeneration;  // whatever the failed attempt still sends is dropped
    // The machine is Idle before the observer hears of the failure, so login() is accepted again
    // from startupFailed().
    mState = State::Idle;
    shutdownClient(mStockClient);
    shutdownClient(mQuoteClient);
    mObserver.startupProgress("loginFailedTip");
    mObserver.startupFailed();
}

}  // namespace nuvela
