/*
 * Wraps the base engine's dispatch and reports to the waiting server afterwards, but only for the
 * logon's own event.
 */
#include "quote/session/WaitedLogonEngine.h"

#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/session/RequestLogin_server.h"

namespace nuvela {

WaitedLogonEngine::WaitedLogonEngine(const Vesk3Request* logon, std::weak_ptr<RequestLogin_server> waiter)
    : mLogon(logon), mWaiter(std::move(waiter)) {}

void WaitedLogonEngine::dispatchEvent(std::shared_ptr<Vesk3Event> event) {
    // Compared before the dispatch, because the event is moved away there.
    const auto context = event ? event->getContext() : nullptr;
    const bool isLogonEvent = context && context->getRequest().get() == mLogon;
    Vesk3ShortConnEngine::dispatchEvent(std::move(event));
    if (!isLogonEvent) return;  // a frame of the long connection that followed the logon
    // If the server is already gone, nobody is told.
    if (const auto waiter = mWaiter.lock()) waiter->logonDelivered();
}

}  // namespace nuvela
