#pragma once
// Holds one listener and hands events to it. The listener may be replaced from any thread
// while workers deliver.
#include "quote/SharedRef.h"
#include "quote/Vesk3EventListener.h"

#include <memory>

namespace nuvela {

class Vesk3EventDispatcher {
public:
    Vesk3EventDispatcher() = default;
    Vesk3EventDispatcher(const Vesk3EventDispatcher&) = delete;
    Vesk3EventDispatcher& operator=(const Vesk3EventDispatcher&) = delete;

    void setListener(std::shared_ptr<Vesk3EventListener> listener) { mListener.store(std::move(listener)); }
    std::shared_ptr<Vesk3EventListener> getListener() const { return mListener.load(); }
    // Calls the listener's onEvent on this thread; without a listener nothing happens.
    void dispatchEvent(const std::shared_ptr<Vesk3Event>& event) const;

protected:
    ~Vesk3EventDispatcher() = default;

private:
    SharedRef<Vesk3EventListener> mListener;
};

}  // namespace nuvela
