/*
 * Keeps the last reported time together with the steady-clock moment it was set, both under one
 * mutex.
 */
#include "foundation/ServerClock.h"

namespace nuvela {

ServerClock& ServerClock::getInstance() {
    static ServerClock* clock = new ServerClock;  // read by worker threads until exit
    return *clock;
}

ServerClock::ServerClock() : now_(std::chrono::system_clock::now()), setAt_(std::chrono::steady_clock::now()) {}

ServerClock::Date ServerClock::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

ServerClock::Date ServerClock::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The steady clock ignores changes to the machine's calendar time: 10:00:00 set five seconds
    // ago reads 10:00:05 here, while now() still gives 10:00:00.
    return now_ + std::chrono::duration_cast<Date::duration>(std::chrono::steady_clock::now() - setAt_);
}

void ServerClock::set(Date date) {
    // One lock covers both fields, so running() cannot pair a new time with an old moment.
    std::lock_guard<std::mutex> lock(mutex_);
    now_ = date;
    setAt_ = std::chrono::steady_clock::now();
}

}  // namespace nuvela
