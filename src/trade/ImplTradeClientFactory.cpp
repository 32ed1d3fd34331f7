/*
 * Picks the transport for a trade request from the protocol of the context's account and gives it
 * the codec, so that the client returned can be dispatched.
 */
#include "trade/ImplTradeClientFactory.h"

#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "trade/ImplTradeClientWithHttp.h"
#include "trade/ImplTradeClientWithTcp.h"

namespace nuvela {

std::shared_ptr<ImplTradeClientBase> ImplTradeClientFactory::createClientWithCore(
    std::shared_ptr<ImplTradeClientBase> core, std::unique_ptr<TradeOperationCodec> codec) {
    // The core must not be null; ownership of the codec passes to it.
    core->setMCodec(std::move(codec));
    return core;
}

std::shared_ptr<ImplTradeClientBase> ImplTradeClientFactory::createTradeClientCoreWithConfig(const Vesk3Account* account) {
    // Only the exact text "tcp" selects TCP; other values, and a missing account, get HTTP.
    if (account && account->getProtocol() == "tcp") return std::make_shared<ImplTradeClientWithTcp>();
    return std::make_shared<ImplTradeClientWithHttp>();
}

std::shared_ptr<ImplTradeClientBase> ImplTradeClientFactory::newClientWithCodec(
    const std::shared_ptr<Vesk3Context>& context, std::unique_ptr<TradeOperationCodec> codec) const {
    // A missing context or client yields a null account and so HTTP.
    const auto client = context ? context->getClient() : nullptr;
    const auto account = client ? client->getAccount() : nullptr;
    return createClientWithCore(createTradeClientCoreWithConfig(account.get()), std::move(codec));
}

}  // namespace nuvela
