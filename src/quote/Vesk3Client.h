#pragma once
// A quote client bound to an account. Callers build a request, set its listener and hand
// it to sendRequest(); the request's "engine" property picks the road (a short exchange
// on a connection of its own, the long connection's queue, a history exchange), and trade
// requests go to the installed trade router. Events arrive later on worker threads: first
// at the request's listener, then at the client's.
//
// The client owns every thread and socket its exchanges use. shutdown() (also run by the
// destructor) ends them all and joins every thread. While a long connection is up, its
// context (the master context) and the client keep each other alive until shutdown() or
// until the connection ends.
#include "quote/SharedRef.h"
#include "quote/Vesk3EventDispatcher.h"
#include "quote/Vesk3Properties.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace nuvela {

class Vesk3Account;
class Vesk3ConnectionPool;
class Vesk3Context;
class Vesk3Engine;
class Vesk3EngineManager;
class Vesk3Request;
class Vesk3RequestBuffer;
class Vesk3ThreadSet;

class Vesk3Client : public Vesk3Properties,
                    public Vesk3EventDispatcher,
                    public std::enable_shared_from_this<Vesk3Client> {
public:
    // Called when a long connection of this client has ended and its loops are joined;
    // `deliberate` is true when the client was shut down or the connection was replaced
    // or logged out, false when the server or the network ended it.
    using LongConnectionEndedHandler = std::function<void(bool deliberate)>;

    // A new client with the long-connection and short-connection engines registered.
    static std::shared_ptr<Vesk3Client> newClient();
    ~Vesk3Client();
    Vesk3Client(const Vesk3Client&) = delete;
    Vesk3Client& operator=(const Vesk3Client&) = delete;

    std::shared_ptr<Vesk3Account> getAccount() const;
    void set_account(std::shared_ptr<Vesk3Account> account);
    Vesk3ConnectionPool& getConnectionPool() const { return *mConnPool; }
    Vesk3RequestBuffer& getRequestBuffer() const { return *mRequestBuffer; }
    Vesk3EngineManager& getEngineManager() const { return *mEngineMan; }
    Vesk3ThreadSet& getThreads() const { return *mThreads; }

    // A new context with the request, this client and the engine named by the request's
    // "engine" property (null when none is registered under that name).
    std::shared_ptr<Vesk3Context> createContextForRequest(std::shared_ptr<Vesk3Request> request);
    // Routes the request (see the class comment) and returns once the engine has taken it.
    // A request whose engine name is unknown is dropped. After shutdown() every request
    // gets one transport-failure event (error -4) at once, on the calling thread.
    void sendRequest(std::shared_ptr<Vesk3Request> request);

    // The context of the logon that owns the long connection; null while there is none.
    std::shared_ptr<Vesk3Context> getMasterContext() const { return _masterContext.load(); }
    void setMasterContext(std::shared_ptr<Vesk3Context> context);
    // Sets the master context to `desired` only while it is `expected`; true when it did.
    bool compareAndSetMasterContext(const std::shared_ptr<Vesk3Context>& expected,
                                    std::shared_ptr<Vesk3Context> desired);
    bool isMasterContext(const Vesk3Context* context) const { return _masterContext.holds(context); }

    // Host and port of the engines' own connections; without a host they open none.
    void setHost(std::optional<std::string> host, int32_t port);
    std::optional<std::string> getHost() const;
    int32_t getPort() const { return mPort.load(); }

    // Cancels the most recent quote exchange (only a short exchange acts on it).
    void close();
    // Stops the client for good: no exchange starts any more, the long connection ends,
    // every socket is shut down (waking blocked reads) and every thread is joined, except
    // the calling one when a worker of this client calls it. Idempotent.
    void shutdown();
    bool isStopping() const { return mStopping.load(); }

    // The long connection sends a time-sync request when idle (see keep-alive rules in
    // the bridge). Off by default: only the logged-on quote clients keep their line alive.
    void setKeepAliveEnabled(bool enabled) { mKeepAlive.store(enabled); }
    bool isKeepAliveEnabled() const { return mKeepAlive.load(); }

    void setLongConnectionEndedHandler(LongConnectionEndedHandler handler);
    LongConnectionEndedHandler getLongConnectionEndedHandler() const;

private:
    Vesk3Client();
    void routeTradeRequest(const std::shared_ptr<Vesk3Context>& context);

    SharedRef<Vesk3Account> _account;
    SharedRef<Vesk3Context> _masterContext;
    SharedRef<Vesk3Engine> mEngine;  // engine of the most recent quote request
    std::unique_ptr<Vesk3RequestBuffer> mRequestBuffer;
    std::unique_ptr<Vesk3ConnectionPool> mConnPool;
    std::unique_ptr<Vesk3EngineManager> mEngineMan;
    std::atomic<int32_t> mPort{0};
    std::atomic<bool> mStopping{false};
    std::atomic<bool> mKeepAlive{false};
    mutable std::mutex mHandlerMutex;
    LongConnectionEndedHandler mLongConnectionEnded;
    // Last: destroyed first, so no worker outlives the members above.
    std::unique_ptr<Vesk3ThreadSet> mThreads;
};

}  // namespace nuvela
