#pragma once
// The owner of every trade exchange in flight: each runs on a thread of its own (one
// trade client per request), finished threads are joined when the next one starts, and
// shutdown() cuts the open connections (each exchange registers how to cut its own) and
// joins them all. Exchanges are bounded by the exchange deadline, so a join never hangs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <thread>

namespace nuvela {

class TradeExchangeWorkers {
public:
    using Job = std::function<void()>;
    using Abort = std::function<void()>;

    static TradeExchangeWorkers& getInstance();  // made on first use, never destroyed

    // Runs the job on a new thread. False (and the job does not run) after shutdown().
    bool start(Job job);
    // Cuts every registered connection, then joins every thread; later starts are
    // refused until reopen(). Not to be called from an exchange's own thread.
    void shutdown();
    void reopen();  // accepts jobs again (tests, after a shutdown)
    // Joins the threads whose job has ended (start() does this too).
    void joinFinished();
    std::size_t runningCount() const;

    // While registered, shutdown() calls the abort (from its own thread) to end the
    // exchange's blocking I/O. Returns a key for unregisterAbort.
    uint64_t registerAbort(Abort abort);
    void unregisterAbort(uint64_t key);

private:
    struct Worker {
        std::thread thread;
        bool finished = false;
    };

    std::list<Worker> takeFinishedLocked();

    mutable std::mutex mMutex;
    std::list<Worker> mWorkers;
    std::map<uint64_t, Abort> mAborts;
    uint64_t mNextAbortKey = 1;
    bool mShutDown = false;
};

// Registers an abort for the lifetime of the object.
class TradeExchangeAbortScope {
public:
    explicit TradeExchangeAbortScope(TradeExchangeWorkers::Abort abort)
        : mKey(TradeExchangeWorkers::getInstance().registerAbort(std::move(abort))) {}
    ~TradeExchangeAbortScope() { TradeExchangeWorkers::getInstance().unregisterAbort(mKey); }
    TradeExchangeAbortScope(const TradeExchangeAbortScope&) = delete;
    TradeExchangeAbortScope& operator=(const TradeExchangeAbortScope&) = delete;

private:
    uint64_t mKey;
};

}  // namespace nuvela
