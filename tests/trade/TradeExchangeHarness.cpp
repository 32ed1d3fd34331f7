/*
 * Sets up the process-wide state that a trade exchange needs, sends requests one at a time and
 * sums up their events. makeClient makes its client the current login and keeps it for the
 * destructor; send first waits for the event on the worker side, then for the exchanges to end,
 * and last drains the GUI queue on the calling thread. Timing, workers, router and trade data are
 * shared by the process, so two harnesses must not be alive together.
 */
#include "TradeExchangeHarness.h"

#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Event.h"
#include "quote/TradeRequestRouter.h"
#include "trade/RequestTrade.h"
#include "trade/TradeClientRouter.h"
#include "trade/TradeData.h"
#include "trade/TradeExchangeWorkers.h"
#include "trade/TradeGuiListenerAdapter.h"

#include <chrono>

namespace nuvela::test {

void EventRecorder::onEvent(std::shared_ptr<Vesk3Event> event) {
    {
        std::lock_guard lock(mMutex);
        // The thread id is taken here because onEvent runs on the delivering thread.
        mReceived.push_back({std::move(event), std::this_thread::get_id()});
    }
    mChanged.notify_all();
}

std::vector<EventRecorder::Received> EventRecorder::received() const {
    std::lock_guard lock(mMutex);
    return mReceived;
}

std::size_t EventRecorder::count() const {
    std::lock_guard lock(mMutex);
    return mReceived.size();
}

bool EventRecorder::waitForCount(std::size_t count, Millis timeout) const {
    std::unique_lock lock(mMutex);
    // The predicate also covers events that came before the wait and wakeups without cause; a
    // timeout gives false.
    return mChanged.wait_for(lock, timeout, [&] { return mReceived.size() >= count; });
}

Timing transportTiming() {
    Timing timing;
    // Shorter than the exchange deadline, and both are below the default 10000 ms that send waits,
    // so a failing exchange can report before the test gives up.
    timing.connectTimeout = Millis(3000);
    timing.exchangeDeadline = Millis(5000);
    timing.caps.httpBody = 4096;
    timing.caps.textLine = 4096;
    timing.caps.tradeReturnRecord = 1024;
    timing.backoffInitial = Millis(50);
    timing.backoffMax = Millis(400);
    return timing;
}

TradeExchangeHarness::TradeExchangeHarness() {
    Timing::set(transportTiming());
    mGui.install();
    TradeExchangeWorkers::getInstance().reopen();
    TradeClientRouter::install();
}

TradeExchangeHarness::~TradeExchangeHarness() {
    // Exchanges end first, while their clients still exist. The workers are then reopened for
    // later users, and the shared trade data lets go of its client.
    TradeExchangeWorkers::getInstance().shutdown();
    TradeExchangeWorkers::getInstance().reopen();
    TradeData::getInstance().setLogin(nullptr, "", "", "");
    TradeData::getInstance().setIsLogin(false);
    for (const auto& client : mClients) client->shutdown();
    TradeRequestRouter::install(nullptr);
    // Runs what is still queued while the recorder and the clients are alive; members are
    // destroyed only after this body.
    mGui.runPending();
    Timing::reset();
}

std::shared_ptr<Vesk3Client> TradeExchangeHarness::makeClient(const std::string& type, const std::string& protocol,
                                                              int port) {
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(port);
    // Differs from the trade user 8001 and its password set below, so a mix-up of the two logins
    // shows in what is sent.
    account->set_user("ACC");
    account->set_password("APW");
    account->set_clientType(type);
    account->set_protocol(protocol);
    auto client = Vesk3Client::newClient();
    client->set_account(account);
    client->setListener(std::make_shared<TradeGuiListenerAdapter>(mGuiRecorder));
    TradeData::getInstance().setLogin(client, type, "8001", "pw1");
    mClients.push_back(client);
    return client;
}

TradeSendResult TradeExchangeHarness::send(const std::shared_ptr<Vesk3Client>& client,
                                           const std::shared_ptr<RequestTrade>& request, Millis timeout) {
    auto recorder = std::make_shared<EventRecorder>();
    request->setListener(recorder);
    // Leftovers of earlier requests are run before the count is taken, so they are not counted for
    // this one.
    mGui.runPending();
    const std::size_t guiBefore = mGuiRecorder->count();
    client->sendRequest(request);
    TradeSendResult result;
    // On a timeout the result keeps its defaults: null context and zero counts.
    if (!recorder->waitForCount(1, timeout)) return result;
    waitForExchangesToEnd(timeout);
    mGui.runUntil([&] { return mGuiRecorder->count() > guiBefore; }, timeout);
    // Picks up a second GUI event, since runUntil stops at the first.
    mGui.runPending();
    const auto worker = recorder->received();
    const auto gui = mGuiRecorder->received();
    result.context = worker.front().event->getContext();
    result.workerEvents = worker.size();
    result.guiEvents = gui.size() - guiBefore;
    result.workerEventOffTestThread = worker.front().thread != std::this_thread::get_id();
    result.guiEventOnTestThread = result.guiEvents > 0 && gui.back().thread == std::this_thread::get_id();
    request->setListener(nullptr);
    return result;
}

bool TradeExchangeHarness::waitForExchangesToEnd(Millis timeout) {
    auto& workers = TradeExchangeWorkers::getInstance();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (workers.runningCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(Millis(1));
    }
    // Reached only when no exchange is running; a timeout returns false before anything is joined
    // here.
    workers.joinFinished();
    return true;
}

}  // namespace nuvela::test
