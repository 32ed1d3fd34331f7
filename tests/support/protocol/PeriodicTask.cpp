/*
 * Keeps one worker thread that waits on wake_ until its next due time or a stop; mutex_ guards
 * stopping_ and thread_.
 */
#include "support/protocol/PeriodicTask.h"

namespace nuvela {

PeriodicTask::~PeriodicTask() { stop(); }

void PeriodicTask::start(Millis interval, std::function<void()> task) {
    stop();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    thread_ = std::thread([this, interval, task = std::move(task)] { loop(interval, task); });
}

void PeriodicTask::stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        thread = std::move(thread_);
    }
    wake_.notify_all();
    // Joins with the mutex released, because loop() needs it to see stopping_. The task must not
    // call stop(), as a thread cannot join itself.
    if (thread.joinable()) thread.join();
}

bool PeriodicTask::isRunning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_.joinable() && !stopping_;
}

void PeriodicTask::loop(Millis interval, const std::function<void()>& task) {
    auto next = std::chrono::steady_clock::now() + interval;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (wake_.wait_until(lock, next, [this] { return stopping_; })) return;
        }
        task();
        // Counts from the due time, so a slow task causes no drift; late runs follow at once.
        next += interval;
    }
}

}  // namespace nuvela
