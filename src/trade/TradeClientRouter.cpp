/*
 * Decides how a trade request leaves the program. route() stamps the context with the current
 * trade state, then hands it to the push client, to a client made by the account's factory, or to
 * the failure path. shutdown() closes the push client first and then stops the worker threads.
 */
#include "trade/TradeClientRouter.h"

#include "platform/Log.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Request.h"
#include "trade/ImplTradeClientBase.h"
#include "trade/ImplTradeClientWithReturn.h"
#include "trade/TradeClientFactoryRegistrar.h"
#include "trade/TradeData.h"
#include "trade/TradeEventDelivery.h"
#include "trade/TradeExchangeWorkers.h"

namespace nuvela {

namespace {

void deliverFailureOnWorker(const std::shared_ptr<Vesk3Context>& context) {
    const bool started = TradeExchangeWorkers::getInstance().start(
        [context] { TradeEventDelivery::deliver(context, TradeExchangeOutcome::failure(TradeTransportFailure::NotSent)); });
    // After shutdown start() refuses the job, so the failure is delivered on the calling thread;
    // without this the request would end with no event.
    if (!started) TradeEventDelivery::deliver(context, TradeExchangeOutcome::failure(TradeTransportFailure::NotSent));
}

}  // namespace

void TradeClientRouter::install() { TradeRequestRouter::install(std::make_shared<TradeClientRouter>()); }

void TradeClientRouter::shutdown() {
    ImplTradeClientWithReturn::newClient().close();
    TradeExchangeWorkers::getInstance().shutdown();
}

void TradeClientRouter::route(std::shared_ptr<Vesk3Context> context) {
    if (!context) return;
    const TradeStateSnapshot state = TradeData::getInstance().snapshot();
    // Set before the branches, so push requests carry the state too.
    context->setTradeState(state.clientType, state.tradeUser);
    const auto request = context->getRequest();
    if (request && request->isTradeReturnRequest()) {
        ImplTradeClientWithReturn::newClient().doWithContext(context);
        return;
    }
    const auto client = context->getClient();
    const auto account = client ? client->getAccount() : nullptr;
    const auto factory = TradeClientFactoryRegistrar::getInstance().getFactoryByName(account ? account->getType() : "");
    // A missing factory and a factory that makes no client end alike, in one NotSent failure.
    const auto tradeClient = factory ? factory->newClient(context) : nullptr;
    if (!tradeClient) {
        nlog("trade request not sent: no back end for the broker type");
        deliverFailureOnWorker(context);
        return;
    }
    tradeClient->dispatch(context);
}

}  // namespace nuvela
