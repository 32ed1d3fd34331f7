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
    // The time last reported.
    Date now() const;
    // The server's clock at this moment: the time last reported, moved on by the time this
    // machine counted since. What an exchange's (and a broker's) clock reads now, also where
    // the machine's own calendar clock is set wrong.
    Date running() const;
    void set(Date date);

private:
    ServerClock();
    mutable std::mutex mutex_;
    Date now_;
    std::chrono::steady_clock::time_point setAt_;  // when now_ was reported
};

}  // namespace nuvela
