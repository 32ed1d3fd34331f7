/*
 * Notes the address of the request behind each event under a mutex and wakes the waiters, who
 * search that list, so an answer that came before the wait still counts.
 */
#include "EventWaiter.h"

#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"

#include <algorithm>

namespace nuvela::simtest {

void EventWaiter::onEvent(std::shared_ptr<Vesk3Event> event) {
    const auto context = event->getContext();
    // Without a context there is no request to note.
    if (!context) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answered_.push_back(context->getRequest().get());
    }
    changed_.notify_all();
}

bool EventWaiter::waitFor(const std::shared_ptr<Vesk3Request>& request, Millis timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout,
                             [&] { return std::find(answered_.begin(), answered_.end(), request.get()) != answered_.end(); });
}

}  // namespace nuvela::simtest
