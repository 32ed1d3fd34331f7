#include "foundation/ServerClock.h"

namespace nuvela {

ServerClock& ServerClock::getInstance() {
    static ServerClock* clock = new ServerClock;  // read by worker threads until exit
    return *clock;
}

ServerClock::ServerClock() : now_(std::chrono::system_clock::now()) {}

ServerClock::Date ServerClock::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

void ServerClock::set(Date date) {
    std::lock_guard<std::mutex> lock(mutex_);
    now_ = date;
}

}  // namespace nuvela
