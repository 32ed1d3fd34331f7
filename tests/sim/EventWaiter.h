#pragma once
// A listener that notes every request it gets an event for, on whatever thread, and lets
// the test wait for the one it sent. It keeps no reference to them: a request holds its
// listener, so holding the request back would make a cycle.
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
    std::vector<const Vesk3Request*> answered_;
};

}  // namespace nuvela::simtest
