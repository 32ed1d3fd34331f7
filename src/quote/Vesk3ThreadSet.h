#pragma once
// Owns the worker threads of one client: starts them, joins the finished ones as new ones
// start, and on shutdown joins them all. Nothing is detached.
//
// A worker may hold the last reference to the client, so the client (and this set) can
// be destroyed on one of its own workers. A thread cannot join itself: its handle then
// goes to a process-wide list of exiting threads, which is joined once the thread has
// finished (by the next start or join of any set). The work's captures are released
// inside the thread before it reports itself finished, so such a destruction always
// happens while the thread still counts as running.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nuvela {

class Vesk3ThreadSet {
public:
    Vesk3ThreadSet() = default;
    ~Vesk3ThreadSet();  // stop() and joinAll()
    Vesk3ThreadSet(const Vesk3ThreadSet&) = delete;
    Vesk3ThreadSet& operator=(const Vesk3ThreadSet&) = delete;

    // Runs the work on a new thread; returns once the thread exists. False (nothing
    // started) once stop() was called.
    bool start(std::function<void()> work);
    // Refuses every later start. Idempotent.
    void stop();
    bool isStopped() const;
    // Joins every thread of this set except the calling one. A caller that is not one of
    // the set's threads also waits for joins that another caller runs at the same time.
    void joinAll();
    // Threads started and not yet joined (finished ones included until reaped).
    std::size_t size() const;
    // The calling thread is one of this set's workers.
    bool isCallerWorker() const;

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

private:
    std::vector<Worker> takeFinishedLocked();
    mutable std::mutex mMutex;
    std::condition_variable mJoinsDone;
    bool mStopped = false;
    int mJoinsInFlight = 0;
    std::vector<Worker> mWorkers;
};

}  // namespace nuvela
