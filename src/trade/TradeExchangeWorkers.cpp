/*
 * Runs each job on its own thread and keeps that thread in a list until it is joined. mMutex
 * guards the list, the aborts and the shutdown flag, but joins and aborts run outside it, because
 * a job needs the same mutex to mark itself finished and to unregister its abort.
 */
#include "trade/TradeExchangeWorkers.h"

#include <vector>

namespace nuvela {

TradeExchangeWorkers& TradeExchangeWorkers::getInstance() {
    static auto* workers = new TradeExchangeWorkers;  // worker threads may run until exit
    return *workers;
}

bool TradeExchangeWorkers::start(Job job) {
    std::list<Worker> finished;
    {
        std::lock_guard lock(mMutex);
        if (mShutDown) return false;
        finished = takeFinishedLocked();
        Worker& worker = mWorkers.emplace_back();
        Worker* self = &worker;  // list nodes keep their address
        // The new thread cannot set its flag before start() leaves the locked block, so a worker
        // marked finished already has its thread assigned.
        worker.thread = std::thread([this, self, job = std::move(job)] {
            job();
            std::lock_guard done(mMutex);
            self->finished = true;
        });
    }
    for (Worker& worker : finished) worker.thread.join();
    return true;
}

void TradeExchangeWorkers::shutdown() {
    std::vector<Abort> aborts;
    std::list<Worker> all;
    {
        std::lock_guard lock(mMutex);
        mShutDown = true;
        for (const auto& [key, abort] : mAborts) aborts.push_back(abort);
    }
    // mShutDown is set by now, so no new worker can join the list before the swap below.
    for (const Abort& abort : aborts) abort();
    {
        std::lock_guard lock(mMutex);
        // swap() moves the nodes without copying them, so the self pointers held by running jobs
        // stay valid.
        all.swap(mWorkers);
    }
    for (Worker& worker : all) worker.thread.join();
}

void TradeExchangeWorkers::reopen() {
    std::lock_guard lock(mMutex);
    mShutDown = false;
}

void TradeExchangeWorkers::joinFinished() {
    std::list<Worker> finished;
    {
        std::lock_guard lock(mMutex);
        finished = takeFinishedLocked();
    }
    for (Worker& worker : finished) worker.thread.join();
}

std::size_t TradeExchangeWorkers::runningCount() const {
    std::lock_guard lock(mMutex);
    std::size_t running = 0;
    for (const Worker& worker : mWorkers) running += worker.finished ? 0 : 1;
    return running;
}

uint64_t TradeExchangeWorkers::registerAbort(Abort abort) {
    std::lock_guard lock(mMutex);
    const uint64_t key = mNextAbortKey++;
    mAborts.emplace(key, std::move(abort));
    return key;
}

void TradeExchangeWorkers::unregisterAbort(uint64_t key) {
    std::lock_guard lock(mMutex);
    mAborts.erase(key);
}

std::list<TradeExchangeWorkers::Worker> TradeExchangeWorkers::takeFinishedLocked() {
    std::list<Worker> finished;
    for (auto it = mWorkers.begin(); it != mWorkers.end();) {
        const auto next = std::next(it);
        // splice() relinks the node into the other list, so the next position had to be taken
        // beforehand.
        if (it->finished) finished.splice(finished.end(), mWorkers, it);
        it = next;
    }
    return finished;
}

}  // namespace nuvela
