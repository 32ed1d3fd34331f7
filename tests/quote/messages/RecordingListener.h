#pragma once
// Keeps every event it receives (on any worker thread) and lets the test thread wait for
// the request of an event by its class and a condition.
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/Vesk3EventListener.h"
#include "quote/Vesk3Request.h"
#include "platform/Timing.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace nuvela {

class RecordingListener : public Vesk3EventListener {
public:
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            events_.push_back(std::move(event));
        }
        changed_.notify_all();
    }

    // The requests of class R received so far.
    template <class R>
    std::vector<std::shared_ptr<R>> requestsOf() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return collect<R>();
    }

    // Waits until `count` requests of class R that satisfy the condition arrived; returns
    // those (fewer when the time ran out).
    template <class R>
    std::vector<std::shared_ptr<R>> waitFor(std::size_t count, const std::function<bool(const R&)>& condition = {},
                                            Millis timeout = Millis(5000)) const {
        std::unique_lock<std::mutex> lock(mutex_);
        std::vector<std::shared_ptr<R>> found;
        changed_.wait_for(lock, timeout, [&] {
            found.clear();
            for (const auto& request : collect<R>())
                if (!condition || condition(*request)) found.push_back(request);
            return found.size() >= count;
        });
        return found;
    }

    // Waits for the event of this very request.
    bool waitForEventOf(const Vesk3Request* request, Millis timeout = Millis(5000)) const {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            for (const auto& event : events_)
                if (event->getContext() && event->getContext()->getRequest().get() == request) return true;
            return false;
        });
    }

private:
    template <class R>
    std::vector<std::shared_ptr<R>> collect() const {
        std::vector<std::shared_ptr<R>> out;
        for (const auto& event : events_) {
            const auto context = event->getContext();
            if (auto request = std::dynamic_pointer_cast<R>(context ? context->getRequest() : nullptr))
                out.push_back(std::move(request));
        }
        return out;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::shared_ptr<Vesk3Event>> events_;
};

}  // namespace nuvela
