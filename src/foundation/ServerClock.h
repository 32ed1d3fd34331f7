#pragma once
// The quote server's clock as last reported by a time-sync answer (APData's
// `nowDateTime` is kept here); the machine's clock at first use until then. Written by
// the quote front on worker threads and read by the wire-time conversions anywhere.
#include <chrono>
#include <mutex>

namespace nuvela {

class ServerClock {
public:
    using Date = std::chrono::system_clock::time_point;

    static ServerClock& getInstance();
    Date now() const;
    void set(Date date);

private:
    ServerClock();
    mutable std::mutex mutex_;
    Date now_;
};

}  // namespace nuvela
