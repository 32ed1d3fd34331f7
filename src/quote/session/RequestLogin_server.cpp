/*
 * Keeps the attributes of one listed server and logs on to it, making an asynchronous logon look
 * like a blocking call. logOn prepares the logon and its gate, starts the engine and sleeps in
 * waitForLogon. The answer arrives in two steps: onEvent stores its context, then logonDelivered
 * marks it complete and wakes the waiter. mLogonMutex admits one logon at a time, while mMutex
 * guards only the fields of this hand-over.
 */
#include "quote/session/RequestLogin_server.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3EngineBase.h"
#include "quote/Vesk3Event.h"
#include "quote/Vesk3Keys.h"
#include "quote/session/LogonGate.h"
#include "quote/session/RequestLogin_boot.h"
#include "quote/session/TQuoteUserLogonV3.h"
#include "quote/session/TStockUserLogonV3.h"
#include "quote/session/TextInteger.h"
#include "quote/session/WaitedLogonEngine.h"

namespace nuvela {

namespace {

// A missing attribute reads as an empty string.
std::string attribute(const RequestLogin_server::Attributes& attributes, const char* name) {
    const auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second;
}

}  // namespace

void RequestLogin_server::setAttributes(const Attributes& attributes) {
    mHost = attribute(attributes, "Host");
    mRegCode = attribute(attributes, "RegCode");
    mServerType = attribute(attributes, "ServerType");
    mPort = static_cast<int32_t>(textIntegerValue(attribute(attributes, "Port")));
}

// Multiplied before dividing to lose less to rounding: 10000 ms gives 6666 ms.
Millis RequestLogin_server::syncLoginWait(const Timing& timing) { return timing.exchangeDeadline * 2 / 3; }

bool RequestLogin_server::doSyncLogin(const std::shared_ptr<Vesk3Client>& client) {
    return logOn(client, std::make_shared<TQuoteUserLogonV3>(), syncLoginWait(Timing::current()));
}

bool RequestLogin_server::doStockLogin(const std::shared_ptr<Vesk3Client>& client) {
    return logOn(client, std::make_shared<TStockUserLogonV3>(), Timing::current().stockLogonWait);
}

bool RequestLogin_server::logOn(const std::shared_ptr<Vesk3Client>& client, std::shared_ptr<Vesk3UserLogon> logon,
                                Millis wait) {
    // Held through the wait as well, because the hand-over fields serve a single logon. A second
    // caller waits for the first to finish.
    std::lock_guard<std::mutex> serial(mLogonMutex);
    client->setHost(mHost, mPort);
    const auto gate = std::make_shared<LogonGate>();
    logon->setListener(shared_from_this());
    logon->setPropertyValue(Vesk3UserLogon::kYes, RequestLogin_boot::fieldNotBoot());
    logon->setPropertyValue(mRegCode, Vesk3Keys::regCode());
    logon->setLogonGate(gate);
    {
        // Must be done before the engine starts: an answer that comes while mWaiting is false is
        // dropped.
        std::lock_guard<std::mutex> lock(mMutex);
        mWaiting = true;
        mDelivered = false;
        mContext.reset();
    }

    const auto engine = std::make_shared<WaitedLogonEngine>(logon.get(), weak_from_this());
    const auto context = client->createContextForRequest(logon);
    context->set_engine(engine);
    if (client->isStopping())
        Vesk3EngineBase::deliverTransportFailure(context);
    else
        engine->playContext(context);

    const auto answered = waitForLogon(wait);
    const auto request = answered ? answered->getRequest() : nullptr;
    // Accepted only when the answer's own context is the one installed through the gate.
    const bool accepted = request && request->isSuccess() && gate->installed() == answered;
    // A timeout, an error answer and an answer whose context was not the one installed all end
    // here.
    if (!accepted) {
        gate->close(*client);
        engine->close();  // a logon still waiting for its answer gives up now
    }
    return accepted;
}

std::shared_ptr<Vesk3Context> RequestLogin_server::waitForLogon(Millis wait) {
    std::unique_lock<std::mutex> lock(mMutex);
    mArrived.wait_for(lock, wait, [this] { return mDelivered; });
    // Cleared under the same lock, so after a timeout onEvent and logonDelivered ignore late
    // answers.
    mWaiting = false;
    auto context = std::move(mContext);
    // A context that was stored but not yet marked delivered when the time ran out counts as no
    // answer.
    return mDelivered ? context : nullptr;
}

void RequestLogin_server::onEvent(std::shared_ptr<Vesk3Event> event) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mWaiting && event) mContext = event->getContext();
}

void RequestLogin_server::logonDelivered() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Without a stored context there is nothing to hand over, so the waiter sleeps on.
        if (!mWaiting || !mContext) return;
        mDelivered = true;
    }
    mArrived.notify_all();
}

// Null except between onEvent and the end of the wait, which moves the context out.
std::shared_ptr<Vesk3Context> RequestLogin_server::_context() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mContext;
}

}  // namespace nuvela
