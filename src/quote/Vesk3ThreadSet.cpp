#include "quote/Vesk3ThreadSet.h"

#include "platform/Log.h"

#include <exception>

namespace nuvela {

namespace {

// The set the current thread works for (compared, never dereferenced: the set may be
// gone by the time the thread ends).
thread_local const Vesk3ThreadSet* tCurrentSet = nullptr;

// Threads whose set was destroyed (or shut down) on the thread itself. Each is joined
// once it has finished. Leaked on purpose: threads may still end while statics are
// destroyed.
class ExitingThreads {
public:
    static ExitingThreads& instance() {
        static ExitingThreads* list = new ExitingThreads;
        return *list;
    }

    void adopt(Vesk3ThreadSet::Worker worker) {
        std::lock_guard<std::mutex> lock(mMutex);
        mWorkers.push_back(std::move(worker));
    }

    void joinFinished() {
        std::vector<Vesk3ThreadSet::Worker> finished;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            for (auto it = mWorkers.begin(); it != mWorkers.end();) {
                const bool own = it->thread.get_id() == std::this_thread::get_id();
                if (!own && it->finished->load()) {
                    finished.push_back(std::move(*it));
                    it = mWorkers.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& worker : finished) worker.thread.join();
    }

private:
    std::mutex mMutex;
    std::vector<Vesk3ThreadSet::Worker> mWorkers;
};

}  // namespace

Vesk3ThreadSet::~Vesk3ThreadSet() {
    stop();
    joinAll();
}

bool Vesk3ThreadSet::start(std::function<void()> work) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::vector<Worker> reaped;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mStopped) return false;
        reaped = takeFinishedLocked();
        std::thread thread([work = std::move(work), finished, set = this]() mutable {
            tCurrentSet = set;
            try {
                work();
            } catch (const std::exception& e) {
                nlog("worker thread ended by an exception: %s", e.what());
            }
            work = nullptr;  // releases the captures: the last client reference may go here
            tCurrentSet = nullptr;
            finished->store(true);
        });
        mWorkers.push_back({std::move(thread), std::move(finished)});
    }
    for (auto& worker : reaped) worker.thread.join();
    ExitingThreads::instance().joinFinished();
    return true;
}

void Vesk3ThreadSet::stop() {
    std::lock_guard<std::mutex> lock(mMutex);
    mStopped = true;
}

bool Vesk3ThreadSet::isStopped() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mStopped;
}

void Vesk3ThreadSet::joinAll() {
    const bool callerIsWorker = isCallerWorker();
    std::vector<Worker> taken;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        taken = std::move(mWorkers);
        mWorkers.clear();
        ++mJoinsInFlight;
    }
    for (auto& worker : taken) {
        if (worker.thread.get_id() == std::this_thread::get_id())
            ExitingThreads::instance().adopt(std::move(worker));
        else
            worker.thread.join();
    }
    {
        std::unique_lock<std::mutex> lock(mMutex);
        --mJoinsInFlight;
        mJoinsDone.notify_all();
        // A worker must not wait: the other joiner may be joining it.
        if (!callerIsWorker) mJoinsDone.wait(lock, [this] { return mJoinsInFlight == 0; });
    }
    ExitingThreads::instance().joinFinished();
}

std::size_t Vesk3ThreadSet::size() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mWorkers.size();
}

bool Vesk3ThreadSet::isCallerWorker() const { return tCurrentSet == this; }

std::vector<Vesk3ThreadSet::Worker> Vesk3ThreadSet::takeFinishedLocked() {
    std::vector<Worker> finished;
    for (auto it = mWorkers.begin(); it != mWorkers.end();) {
        if (it->finished->load()) {
            finished.push_back(std::move(*it));
            it = mWorkers.erase(it);
        } else {
            ++it;
        }
    }
    return finished;
}

}  // namespace nuvela
