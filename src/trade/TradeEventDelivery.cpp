/*
 * Turns the end of an exchange into one event. failure() and reply() build the outcome, deliver()
 * writes it to the request and context and has the request parse it, and dispatch() sends the
 * event. dispatch() also works alone, for a context that needs no parsing here.
 */
#include "trade/TradeEventDelivery.h"

#include "foundation/APUtils.h"
#include "foundation/ServerText.h"
#include "platform/Log.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Engine.h"
#include "quote/Vesk3EngineBase.h"
#include "quote/Vesk3Request.h"
#include "quote/Vesk3ResponseEvent.h"
#include "trade/RequestTrade.h"

namespace nuvela {

TradeExchangeOutcome TradeExchangeOutcome::failure(TradeTransportFailure why) {
    return {std::string(RequestTrade::kNetworkError), true, why};
}

TradeExchangeOutcome TradeExchangeOutcome::reply(std::optional<std::string> text) {
    // An absent text skips this test and stays absent without counting as a transport failure.
    if (text && APUtils::isEmptyString(text)) {
        nlog("trade exchange failed: empty answer");
        return failure(TradeTransportFailure::Cut);
    }
    if (text) text = ServerText::displayable(*text);
    return {std::move(text), false, TradeTransportFailure::None};
}

void TradeEventDelivery::deliver(const std::shared_ptr<Vesk3Context>& context, TradeExchangeOutcome outcome) {
    const auto request = context->getRequest();
    // The failure marks and the text are set before receiveContext(), so they are in place when
    // the request parses.
    context->setTransportFailed(outcome.transportFailed);
    if (outcome.transportFailed && request) request->set_errorCode(Vesk3Request::kTransportFailure);
    if (const auto trade = std::dynamic_pointer_cast<RequestTrade>(request))
        trade->setTransportFailure(outcome.transportFailed ? outcome.failureKind : TradeTransportFailure::None);
    context->setContext(std::move(outcome.text));
    if (request) request->receiveContext(context);
    dispatch(context);
}

void TradeEventDelivery::dispatch(const std::shared_ptr<Vesk3Context>& context) {
    auto event = std::make_shared<Vesk3ResponseEvent>(context);
    // A context without an engine gets a temporary base engine, so its event is still dispatched.
    if (const auto engine = context->getEngine())
        engine->dispatchEvent(std::move(event));
    else
        Vesk3EngineBase().dispatchEvent(std::move(event));
}

}  // namespace nuvela
