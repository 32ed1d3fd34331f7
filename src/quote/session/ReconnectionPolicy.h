#pragma once
// Keeps one logged-on quote client connected. When its long connection ends unplanned
// (the server closed it, the network broke, or no whole frame came for the liveness
// timeout, however many bytes trickled in), it logs on again after a backoff pause
// (Backoff), and keeps trying while the logons fail.
// The futures client logs on through the boot server (a whole new boot exchange); the
// stock client logs on directly to its own account's host and port. After a good logon
// the observer restores the connection's requests.
//
// A deliberate end (logout, shutdown of the client, a new login that replaced the client)
// never leads to a logon, and neither does anything after stop().
//
// Threads: one thread of its own waits for ends, sleeps the backoff on a condition
// variable (so stop() is immediate) and sends the logons; the end hook runs on the
// client's long-connection thread. stop() joins the thread; the destructor calls it.
#include "quote/session/Backoff.h"
#include "quote/session/ConnectionState.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nuvela {

class Vesk3Client;
class Vesk3Context;
class Vesk3UserLogon;

class ReconnectionPolicy : public std::enable_shared_from_this<ReconnectionPolicy> {
public:
    // Told on the policy's thread or on a client thread, never after stop() returned.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void connectionStateChanged(const ConnectionStateEvent& event) = 0;
        // The products that the connection that just ended had subscribed.
        virtual void connectionLost(const std::vector<int32_t>& subscribedCodes) = 0;
        // A logon succeeded: the client's requests may be restored.
        virtual void reconnected(const std::shared_ptr<Vesk3Client>& client) = 0;
    };

    ReconnectionPolicy(std::shared_ptr<Vesk3Client> client, ConnectionRole role, Observer& observer);
    ~ReconnectionPolicy();
    ReconnectionPolicy(const ReconnectionPolicy&) = delete;
    ReconnectionPolicy& operator=(const ReconnectionPolicy&) = delete;

    // Hooks into the client's long-connection end and starts the thread.
    void start();
    // No logon from now on; returns once the thread has ended. Idempotent.
    void stop();

    // The logon's outcome (its listener calls this on the logon's thread).
    void logonAnswered(uint64_t attempt, int32_t errorCode);

private:
    void onLongConnectionEnded(bool deliberate);
    void run();
    // Runs one logon; true when it succeeded. Called and returns with the lock held.
    bool logOnOnce(std::unique_lock<std::mutex>& lock);
    std::shared_ptr<Vesk3UserLogon> makeLogon() const;
    void rememberConnectionLocked();
    ConnectionStateEvent stateEvent(ConnectionState state) const;

    const std::shared_ptr<Vesk3Client> mClient;
    const ConnectionRole mRole;
    Observer& mObserver;

    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mStopping = false;
    uint64_t mEndsSeen = 0;     // unplanned ends so far
    uint64_t mEndsHandled = 0;  // the ends that a good logon has answered
    bool mAttempting = false;
    int mAttempts = 0;          // logons since the connection was lost
    uint64_t mAttemptId = 0;
    uint64_t mAnsweredId = 0;
    int32_t mAnsweredCode = 0;
    Backoff mBackoff;
    // The current long connection (its logon's context): names its subscriptions.
    std::shared_ptr<Vesk3Context> mConnection;
    std::thread mThread;
};

}  // namespace nuvela
