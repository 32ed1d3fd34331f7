/*
 * Redirects the client to the account's host and port, then hands the exchange to its
 * short-connection engine, or reports a transport failure when there is none.
 */
#include "quote/messages/Vesk2ShortConnEngine.h"

#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3EngineManager.h"

namespace nuvela {

std::shared_ptr<Vesk2ShortConnEngine> Vesk2ShortConnEngine::newInstance() {
    return std::make_shared<Vesk2ShortConnEngine>();
}

void Vesk2ShortConnEngine::playContext(std::shared_ptr<Vesk3Context> context) {
    const auto client = context ? context->getClient() : nullptr;
    // A null context or one without a client ends here with nothing delivered.
    if (!client) return;
    // The host is set on the client, not on this context, so it must come before the engine
    // starts; without an account it stays unchanged.
    if (const auto account = client->getAccount()) client->setHost(account->getHost(), account->getPort());
    const auto shortEngine = client->getEngineManager().getEngineByName(Vesk3EngineManager::short_conn());
    if (shortEngine) {
        shortEngine->playContext(std::move(context));
        return;
    }
    // A client without a short-connection engine cannot run the exchange; the caller
    // still hears of it.
    deliverTransportFailure(context);
}

void installSecondGenerationEngine(Vesk3Client& client) {
    client.getEngineManager().putEngine(Vesk2ShortConnEngine::newInstance(), Vesk3EngineManager::short_conn_2());
}

}  // namespace nuvela
