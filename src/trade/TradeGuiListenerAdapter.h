#pragma once
// Hands trade events to a listener on the GUI thread (through MainThread::post, in the
// order they arrive). Before the listener sees a code-table answer, its products are
// looked up in the application catalogue there, where the catalogue lives.
#include "quote/Vesk3EventListener.h"

#include <memory>

namespace nuvela {

class TradeGuiListenerAdapter : public Vesk3EventListener {
public:
    // The target is not owned: events for a target that has gone are dropped.
    explicit TradeGuiListenerAdapter(std::weak_ptr<Vesk3EventListener> target) : mTarget(std::move(target)) {}

    void onEvent(std::shared_ptr<Vesk3Event> event) override;

    // The GUI-thread half: completes what needs the catalogue, then calls the listener.
    static void deliverOnGuiThread(const std::shared_ptr<Vesk3Event>& event, Vesk3EventListener& target);

private:
    std::weak_ptr<Vesk3EventListener> mTarget;
};

}  // namespace nuvela
