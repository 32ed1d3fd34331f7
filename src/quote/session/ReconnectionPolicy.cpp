/*
 * Turns each unplanned connection loss into a series of logons on one thread, with the shared
 * state under mMutex. The end hook raises mEndsSeen and wakes run(), which pauses and calls
 * logOnOnce; that sends a logon and sleeps until logonAnswered reports the same attempt number.
 * Only a good logon moves mEndsHandled forward, so after a failure the loop goes round again. The
 * observer is called with the lock held from the end hook and without it from run().
 */
#include "quote/session/ReconnectionPolicy.h"

#include "platform/Log.h"
#include "platform/Timing.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/Vesk3EventListener.h"
#include "quote/Vesk3SocketConnection.h"
#include "quote/messages/SubscriptionRegistry.h"
#include "quote/session/RequestLogin_boot.h"
#include "quote/session/TQuoteUserLogonV3.h"
#include "quote/session/TStockUserLogonV3.h"

#include <cassert>

namespace nuvela {

namespace {

// The listener of one reconnection logon: hands its outcome to the policy.
class LogonOutcome : public Vesk3EventListener {
public:
    // The weak pointer keeps a pending logon from prolonging the policy's life. The attempt number
    // lets the policy recognise an answer that comes too late.
    LogonOutcome(std::weak_ptr<ReconnectionPolicy> policy, uint64_t attempt)
        : mPolicy(std::move(policy)), mAttempt(attempt) {}

    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        const auto context = event ? event->getContext() : nullptr;
        const auto request = context ? context->getRequest() : nullptr;
        if (!request) return;
        if (const auto policy = mPolicy.lock()) policy->logonAnswered(mAttempt, request->getErrorCode());
    }

private:
    const std::weak_ptr<ReconnectionPolicy> mPolicy;
    const uint64_t mAttempt;
};

}  // namespace

ReconnectionPolicy::ReconnectionPolicy(std::shared_ptr<Vesk3Client> client, ConnectionRole role, Observer& observer)
    : mClient(std::move(client)), mRole(role), mObserver(observer) {}

ReconnectionPolicy::~ReconnectionPolicy() { stop(); }

// Needs a shared_ptr owner already, or weak_from_this() is empty and the hook does nothing. The
// connection is remembered before the hook is set, so the first loss can name its subscriptions.
// The thread may use a plain this because stop() joins it.
void ReconnectionPolicy::start() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        rememberConnectionLocked();
    }
    mClient->setLongConnectionEndedHandler([weak = weak_from_this()](bool deliberate) {
        if (const auto policy = weak.lock()) policy->onLongConnectionEnded(deliberate);
    });
    mThread = std::thread([this] { run(); });
}

void ReconnectionPolicy::stop() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mStopping && !mThread.joinable()) return;
        // Set under the lock, so run() cannot test the flag, miss the notification and then go to
        // sleep.
        mStopping = true;
    }
    mChanged.notify_all();
    mClient->setLongConnectionEndedHandler(nullptr);
    if (mThread.joinable()) {
        // A thread cannot join itself, so an observer must not call stop() from a callback made by
        // run().
        assert(mThread.get_id() != std::this_thread::get_id());
        mThread.join();
    }
}

// The caller holds mMutex. The result may be null when the client has no master context.
void ReconnectionPolicy::rememberConnectionLocked() {
    mConnection = mClient->getMasterContext();
    // A connection made before this policy took the client may lack the liveness bound.
    if (mConnection) {
        if (const auto socket = mConnection->getConnection()) socket->setFrameTimeout(Timing::current().livenessTimeout());
    }
}

// Reads mAttempts, so it needs the lock; run() therefore builds its events before unlocking.
ConnectionStateEvent ReconnectionPolicy::stateEvent(ConnectionState state) const {
    return ConnectionStateEvent{mRole, state, mAttempts, std::chrono::system_clock::now()};
}

void ReconnectionPolicy::onLongConnectionEnded(bool deliberate) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStopping) return;
    // Told under the lock, so stop() waits for it to finish.
    mObserver.connectionLost(SubscriptionRegistry::getInstance().subscribedCodes(mConnection));
    // Dropped only after the lookup above, which finds the subscribed codes by this connection.
    mConnection.reset();
    if (deliberate) {
        // A logon of ours that lost its connection right away is no planned end.
        if (!mAttempting) mObserver.connectionStateChanged(stateEvent(ConnectionState::Ended));
        return;
    }
    // A deliberate end returns before this point, so the counters stay equal and the thread sleeps
    // on.
    ++mEndsSeen;
    // During a logon the count and the state report are left to run(), which tells the outcome
    // itself.
    if (!mAttempting) {
        mAttempts = 0;
        mObserver.connectionStateChanged(stateEvent(ConnectionState::Reconnecting));
    }
    mChanged.notify_all();
}

void ReconnectionPolicy::run() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        // After a failed logon the counters still differ, so this returns at once and the loop
        // goes on to the next pause.
        mChanged.wait(lock, [this] { return mStopping || mEndsSeen != mEndsHandled; });
        if (mStopping) return;
        // Another loss may wake this wait, but its predicate looks only at mStopping, so the pause
        // is not cut short.
        if (mChanged.wait_for(lock, mBackoff.next(), [this] { return mStopping; })) return;
        // Taken before the logon so that a loss during it still counts. With 1 seen and 0 handled,
        // a second loss makes 2 seen; success then sets handled to 1, and the difference starts
        // another round.
        const uint64_t endsBefore = mEndsSeen;
        const bool good = logOnOnce(lock);
        if (mStopping) return;
        if (good) {
            mBackoff.reset();
            mEndsHandled = endsBefore;
            rememberConnectionLocked();
            // Built before the count is cleared: if the third logon succeeds, this event carries 3
            // and the later Reconnecting event carries 0.
            const ConnectionStateEvent connected = stateEvent(ConnectionState::Connected);
            mAttempts = 0;
            // The new connection may already be gone again: then another round follows.
            const bool lostAgain = mEndsSeen != mEndsHandled;
            const ConnectionStateEvent retrying = stateEvent(ConnectionState::Reconnecting);
            lock.unlock();
            mObserver.connectionStateChanged(connected);
            mObserver.reconnected(mClient);
            if (lostAgain) mObserver.connectionStateChanged(retrying);
            lock.lock();
        } else if (mClient->isStopping()) {
            // Shut down by its owner meanwhile: no logon can succeed any more.
            const ConnectionStateEvent ended = stateEvent(ConnectionState::Ended);
            lock.unlock();
            mObserver.connectionStateChanged(ended);
            return;
        } else {
            const ConnectionStateEvent retrying = stateEvent(ConnectionState::Reconnecting);
            lock.unlock();
            mObserver.connectionStateChanged(retrying);
            lock.lock();
        }
    }
}

bool ReconnectionPolicy::logOnOnce(std::unique_lock<std::mutex>& lock) {
    // Unlike mAttempts, this number is never reset, so each logon of this policy has its own.
    const uint64_t attempt = ++mAttemptId;
    ++mAttempts;
    mAttempting = true;
    const auto logon = makeLogon();
    logon->setListener(std::make_shared<LogonOutcome>(weak_from_this(), attempt));
    // Unlocked: a client that is shutting down answers at once, on this thread.
    lock.unlock();
    mClient->sendRequest(logon);
    // The answer may already have come while unlocked. It is stored in mAnsweredId, so the wait
    // below sees it without needing the notification.
    lock.lock();
    // Every logon ends in exactly one event, bounded by the exchange deadlines.
    mChanged.wait(lock, [&] { return mStopping || mAnsweredId == attempt; });
    mAttempting = false;
    return !mStopping && mAnsweredCode == Vesk3Request::kSuccess;
}

void ReconnectionPolicy::logonAnswered(uint64_t attempt, int32_t errorCode) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Keeps a late answer to attempt 1 from being taken as the result of attempt 2.
        if (attempt != mAttemptId) return;
        mAnsweredId = attempt;
        mAnsweredCode = errorCode;
    }
    mChanged.notify_all();
}

std::shared_ptr<Vesk3UserLogon> ReconnectionPolicy::makeLogon() const {
    if (mRole == ConnectionRole::Futures) return std::make_shared<TQuoteUserLogonV3>();  // boot mode
    // The stock client goes back to the server of its own account.
    if (const auto account = mClient->getAccount()) mClient->setHost(account->getHost(), account->getPort());
    auto logon = std::make_shared<TStockUserLogonV3>();
    // Makes the logon skip the boot exchange, so it uses the host and port set on the client; with
    // no account these stay as they were.
    logon->setPropertyValue(Vesk3UserLogon::kYes, RequestLogin_boot::fieldNotBoot());
    return logon;
}

}  // namespace nuvela
