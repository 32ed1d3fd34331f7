/*
 * Turns a request into a context that ties request, client and engine together, then hands it to
 * the installed trade router or to the engine the request names. The account, master context and
 * stop flag sit in SharedRef or atomic members, because workers read them while other threads
 * change them. A change of master context wakes the request buffer, and shutdown sets the stop
 * state before it waits for the workers.
 */
#include "quote/Vesk3Client.h"

#include "quote/TradeRequestRouter.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3ConnectionPool.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Engine.h"
#include "quote/Vesk3EngineBase.h"
#include "quote/Vesk3EngineManager.h"
#include "quote/Vesk3Keys.h"
#include "quote/Vesk3LongConnEngine.h"
#include "quote/Vesk3Request.h"
#include "quote/Vesk3RequestBuffer.h"
#include "quote/Vesk3ShortConnEngine.h"
#include "quote/Vesk3ThreadSet.h"

namespace nuvela {

namespace {
const std::string kHostKey = "host";
}  // namespace

Vesk3Client::Vesk3Client()
    : mRequestBuffer(std::make_unique<Vesk3RequestBuffer>()),
      mConnPool(std::make_unique<Vesk3ConnectionPool>()),
      mEngineMan(std::make_unique<Vesk3EngineManager>()),
      mThreads(std::make_unique<Vesk3ThreadSet>()) {}

std::shared_ptr<Vesk3Client> Vesk3Client::newClient() {
    // The constructor is private, so make_shared cannot reach it. Ownership by a shared_ptr is
    // what makes shared_from_this work in createContextForRequest.
    std::shared_ptr<Vesk3Client> client(new Vesk3Client);
    client->mEngineMan->putEngine(Vesk3LongConnEngine::newInstance(), Vesk3EngineManager::long_conn());
    client->mEngineMan->putEngine(Vesk3ShortConnEngine::newInstance(), Vesk3EngineManager::short_conn());
    return client;
}

Vesk3Client::~Vesk3Client() { shutdown(); }

std::shared_ptr<Vesk3Account> Vesk3Client::getAccount() const { return _account.load(); }

void Vesk3Client::set_account(std::shared_ptr<Vesk3Account> account) { _account.store(std::move(account)); }

std::shared_ptr<Vesk3Context> Vesk3Client::createContextForRequest(std::shared_ptr<Vesk3Request> request) {
    auto context = std::make_shared<Vesk3Context>();
    // A null request, or one without the engine property, still gets a context, but with no engine
    // set.
    if (request) {
        if (const auto name = request->getPropertyByName(Vesk3Keys::engine()))
            context->set_engine(mEngineMan->getEngineByName(*name));
    }
    // Moved only now, because the property lookup above still needs the pointer.
    context->set_request(std::move(request));
    // Throws std::bad_weak_ptr when no shared_ptr owns the client.
    context->set_client(shared_from_this());
    return context;
}

void Vesk3Client::sendRequest(std::shared_ptr<Vesk3Request> request) {
    if (!request) return;
    const auto context = createContextForRequest(request);
    // Tested before the trade branch, so once the flag is set a trade request fails here instead
    // of reaching the router.
    if (isStopping()) {
        Vesk3EngineBase::deliverTransportFailure(context);
        return;
    }
    if (request->isTradeRequest()) {
        routeTradeRequest(context);
        return;
    }
    const auto engine = context->getEngine();
    if (!engine) return;  // no engine under that name: nothing runs it
    // Stored before the exchange starts, so a close() from another thread finds this engine. Trade
    // requests have returned above and leave it unchanged.
    mEngine.store(engine);
    engine->playContext(context);
}

void Vesk3Client::routeTradeRequest(const std::shared_ptr<Vesk3Context>& context) {
    if (const auto router = TradeRequestRouter::installed()) {
        router->route(context);
        return;
    }
    // No trade library in this process: the caller still hears that nothing was sent.
    Vesk3EngineBase::deliverTransportFailure(context);
}

void Vesk3Client::setMasterContext(std::shared_ptr<Vesk3Context> context) {
    _masterContext.store(std::move(context));
    mRequestBuffer->wakeAll();  // a send loop waiting on the queue re-checks whether it is current
}

bool Vesk3Client::compareAndSetMasterContext(const std::shared_ptr<Vesk3Context>& expected,
                                             std::shared_ptr<Vesk3Context> desired) {
    const bool changed = _masterContext.compareAndSet(expected, std::move(desired));
    // After a failed swap the master context is as it was, so no send loop has to look again.
    if (changed) mRequestBuffer->wakeAll();
    return changed;
}

void Vesk3Client::setHost(std::optional<std::string> host, int32_t port) {
    mPort.store(port);
    setPropertyValue(std::move(host), kHostKey);
}

std::optional<std::string> Vesk3Client::getHost() const { return getPropertyByName(kHostKey); }

void Vesk3Client::close() {
    // load() gives an owning copy, so the engine lives through this call even if sendRequest
    // stores another one meanwhile.
    if (const auto engine = mEngine.load()) engine->close();
}

void Vesk3Client::shutdown() {
    mStopping.store(true);
    mThreads->stop();
    // Order matters: the loops check the master context and the stop flag before they
    // block again, so both change before the sockets are shut down and the queue is woken.
    _masterContext.store(nullptr);
    mConnPool->shutdown();
    mRequestBuffer->wakeAll();
    // Joining comes last: a worker still blocked on a socket or on the queue would keep this call
    // waiting.
    mThreads->joinAll();
}

void Vesk3Client::setLongConnectionEndedHandler(LongConnectionEndedHandler handler) {
    std::lock_guard<std::mutex> lock(mHandlerMutex);
    mLongConnectionEnded = std::move(handler);
}

// Returns a copy, so the handler can be called without mHandlerMutex held and may itself set a new
// handler.
Vesk3Client::LongConnectionEndedHandler Vesk3Client::getLongConnectionEndedHandler() const {
    std::lock_guard<std::mutex> lock(mHandlerMutex);
    return mLongConnectionEnded;
}

}  // namespace nuvela
