/*
 * Takes one trade request from its context to a delivered outcome. dispatch hands run to a worker
 * thread; run prepares the codec, encodes the request and passes the text to the subclass's
 * transport, then gives the outcome to TradeEventDelivery. The codec must be set before dispatch,
 * or the request is reported as not sent.
 */
#include "trade/ImplTradeClientBase.h"

#include "platform/Log.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "trade/RequestTrade.h"
#include "trade/TradeExchangeWorkers.h"

namespace nuvela {

namespace {

const char* whyNotEncoded(const TradeRequestText& text) {
    return text.status() == TradeRequestText::Status::NoLayout ? "no layout" : "refused field";
}

}  // namespace

void ImplTradeClientBase::dispatch(std::shared_ptr<Vesk3Context> context) {
    if (!context) return;
    // Captured by the worker's job to keep the client alive; shared_from_this needs the client to
    // be held by a shared_ptr already.
    auto self = shared_from_this();
    const bool started = TradeExchangeWorkers::getInstance().start([self, context] { self->run(context); });
    // Shutting down: the caller still hears that nothing was sent.
    if (!started) TradeEventDelivery::deliver(context, TradeExchangeOutcome::failure(TradeTransportFailure::NotSent));
}

void ImplTradeClientBase::run(const std::shared_ptr<Vesk3Context>& context) {
    const auto request = std::dynamic_pointer_cast<RequestTrade>(context->getRequest());
    const auto client = context->getClient();
    if (!request || !mCodec_) {
        TradeEventDelivery::deliver(context, TradeExchangeOutcome::failure(TradeTransportFailure::NotSent));
        return;
    }
    // Account and trade state are set before codeContext is called; a context without a client
    // gives a null account.
    mCodec_->setAccount(client ? client->getAccount() : nullptr);
    mCodec_->setTradeState({context->tradeClientType(), context->tradeUser()});
    const TradeRequestText text = mCodec_->codeContext(*request);
    if (!text.isEncoded()) {
        nlog("trade request not sent: %s", whyNotEncoded(text));
        // True for a missing layout, false for a refused field.
        request->setNotOffered(text.status() == TradeRequestText::Status::NoLayout);
        TradeEventDelivery::deliver(context, TradeExchangeOutcome::failure(TradeTransportFailure::NotSent));
        return;
    }
    TradeEventDelivery::deliver(context, _doRequestWithContext(*context, *request, text));
}

}  // namespace nuvela
