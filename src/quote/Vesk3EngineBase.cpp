/*
 * Hands an event back along the context it carries, and turns a failed exchange into such an
 * event. The failure code is set on the request before the event is made, so a listener that asks
 * for it finds it already there.
 */
#include "quote/Vesk3EngineBase.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/Vesk3Request.h"
#include "quote/Vesk3ResponseEvent.h"

namespace nuvela {

void Vesk3EngineBase::playContext(std::shared_ptr<Vesk3Context>) {}

void Vesk3EngineBase::dispatchEvent(std::shared_ptr<Vesk3Event> event) {
    if (!event) return;
    const auto context = event->getContext();
    if (!context) return;
    if (const auto request = context->getRequest()) request->dispatchEvent(event);
    if (const auto client = context->getClient()) client->dispatchEvent(event);
}

void Vesk3EngineBase::deliverTransportFailure(const std::shared_ptr<Vesk3Context>& context) {
    if (const auto request = context->getRequest()) request->set_errorCode(Vesk3Request::kTransportFailure);
    auto event = std::make_shared<Vesk3ResponseEvent>(context);
    // An engine's own dispatchEvent override takes part here; the temporary base object suffices
    // otherwise because delivery keeps no state.
    if (const auto engine = context->getEngine())
        engine->dispatchEvent(std::move(event));
    else
        Vesk3EngineBase().dispatchEvent(std::move(event));
}

}  // namespace nuvela
