#pragma once
// A listener that keeps every event it gets, on whatever thread, and lets the test wait
// for the one whose request it sent.
#include "quote/Vesk3EventListener.h"
#include "quote/Vesk3Request.h"
#include "platform/Timing.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace nuvela::simtest {

class EventWaiter : public Vesk3EventListener {
public:
    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    // True once an event of this request arrived within the timeout.
    bool waitFor(const std::shared_ptr<Vesk3Request>& request, Millis timeout = Millis(20000)) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::shared_ptr<Vesk3Request>> answered_;
};

}  // namespace nuvela::simtest
