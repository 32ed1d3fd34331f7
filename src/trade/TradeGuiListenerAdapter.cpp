/*
 * onEvent() queues the event for the GUI thread, where deliverOnGuiThread() completes a pending
 * code table before passing it on.
 */
#include "trade/TradeGuiListenerAdapter.h"

#include "platform/MainThread.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "trade/TFindCode.h"

namespace nuvela {

void TradeGuiListenerAdapter::onEvent(std::shared_ptr<Vesk3Event> event) {
    // Captures the weak target and not this, so the adapter itself may be gone when the posted
    // call runs.
    MainThread::post([target = mTarget, event = std::move(event)] {
        if (const auto listener = target.lock()) deliverOnGuiThread(event, *listener);
    });
}

void TradeGuiListenerAdapter::deliverOnGuiThread(const std::shared_ptr<Vesk3Event>& event,
                                                 Vesk3EventListener& target) {
    const auto context = event ? event->getContext() : nullptr;
    const auto request = context ? context->getRequest() : nullptr;
    // An event without a context or request skips this step and still reaches the listener.
    if (auto* code = dynamic_cast<TFindCode*>(request.get()); code && code->needsCodeTable())
        code->resolveCodeTable(RequestTrade::catalogueLookup());
    target.onEvent(event);
}

}  // namespace nuvela
