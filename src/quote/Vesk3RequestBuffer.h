#pragma once
// The queue of requests waiting for the long connection's send loop, oldest first. It
// holds at most 65 requests right after a push: above 64 the oldest are dropped, one log
// line each. The send loop waits on it instead of polling.
#include "platform/Timing.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace nuvela {

class Vesk3Request;

class Vesk3RequestBuffer {
public:
    static constexpr std::size_t kKeptBeforePush = 64;

    void push(std::shared_ptr<Vesk3Request> request);  // null adds nothing
    // Puts back a request whose write failed, as the oldest, so it goes out first on the
    // next connection; the cap still drops the oldest above 64.
    void requeue(std::shared_ptr<Vesk3Request> request);
    std::shared_ptr<Vesk3Request> pop();                // the oldest, or null when empty
    // Waits up to `timeout` for a request and pops it; null when the time passed or
    // `stop` (checked under the buffer's lock) turned true.
    std::shared_ptr<Vesk3Request> popWait(Millis timeout, const std::function<bool()>& stop);
    // Wakes every waiter so it checks its stop condition. Call after changing what that
    // condition reads.
    void wakeAll();
    std::size_t size() const;

private:
    void insert(std::shared_ptr<Vesk3Request> request, bool asOldest);
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<std::shared_ptr<Vesk3Request>> mBuffer;
};

}  // namespace nuvela
