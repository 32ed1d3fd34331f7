#pragma once
// Runs a task on a thread of its own at a fixed rate until stopped. The thread belongs to
// this object: stop() (also run by the destructor) wakes it and joins it.
#include "platform/Timing.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace nuvela {

class PeriodicTask {
public:
    PeriodicTask() = default;
    ~PeriodicTask();
    PeriodicTask(const PeriodicTask&) = delete;
    PeriodicTask& operator=(const PeriodicTask&) = delete;

    // Starts the thread (stopping an earlier one first); the first run comes after one interval.
    void start(Millis interval, std::function<void()> task);
    void stop();
    bool isRunning() const;

private:
    void loop(Millis interval, const std::function<void()>& task);
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace nuvela
