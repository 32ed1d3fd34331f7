/*
 * Turns a codec type into a client factory. The template's newClient makes the codec and hands it,
 * with the caller's context, to newClientWithCodec, so the brokers differ here in the codec type
 * alone. The static methods deal with the two halves apart: one gives a core for an account, the
 * other joins a core with a codec.
 */
#pragma once
// The factories of the seven broker back ends. Each makes, for every request, a new
// transport core picked by the account's protocol ("tcp" exactly: the TCP line transport;
// anything else: HTTP) joined with a new codec of its broker.
#include "trade/ImplTradeClientBase.h"
#include "trade/ImplTradeClientForDdCodec.h"
#include "trade/ImplTradeClientForHsCodec.h"
#include "trade/ImplTradeClientForJsdCodec.h"
#include "trade/ImplTradeClientForJwCodec.h"
#include "trade/ImplTradeClientForSqCodec.h"
#include "trade/ImplTradeClientForXhCodec.h"
#include "trade/ImplTradeClientForZssCodec.h"
#include "trade/NVQuotationClientFactory.h"

#include <memory>

namespace nuvela {

class Vesk3Account;

// Adds no data members, and its creating methods are static or const, so one factory object can
// serve many requests.
class ImplTradeClientFactory : public NVQuotationClientFactory {
public:
    // The codec is taken over, so the caller has to move it in; the core is passed as a shared
    // pointer.
    static std::shared_ptr<ImplTradeClientBase> createClientWithCore(std::shared_ptr<ImplTradeClientBase> core,
                                                                     std::unique_ptr<TradeOperationCodec> codec);
    static std::shared_ptr<ImplTradeClientBase> createTradeClientCoreWithConfig(const Vesk3Account* account);

protected:
    std::shared_ptr<ImplTradeClientBase> newClientWithCodec(const std::shared_ptr<Vesk3Context>& context,
                                                            std::unique_ptr<TradeOperationCodec> codec) const;
};

// Codec must be default constructible and derive publicly from TradeOperationCodec, or newClient
// does not compile. In this header a further broker needs its codec's include and one more alias
// below.
template <class Codec>
class ImplTradeClientForBrokerFactory : public ImplTradeClientFactory {
public:
    std::shared_ptr<ImplTradeClientBase> newClient(const std::shared_ptr<Vesk3Context>& context) const override {
        return newClientWithCodec(context, std::make_unique<Codec>());
    }
};

using ImplTradeClientForJsdFactory = ImplTradeClientForBrokerFactory<ImplTradeClientForJsdCodec>;
using ImplTradeClientForHsFactory = ImplTradeClientForBrokerFactory<ImplTradeClientForHsCodec>;
using ImplTradeClientForSqFactory = ImplTradeClientForBrokerFactory<ImplTradeClientForSqCodec>;
using ImplTradeClientForDdFactory = ImplTradeClientForBrokerFactory<ImplTradeClientForDdCodec>;
using ImplTradeClientForXhFactory = ImplTradeClientForBrokerFactory<ImplTradeClientForXhCodec>;
using ImplTradeClientForZssFactory = ImplTradeClientForBrokerFactory<ImplTradeClientForZssCodec>;
using ImplTradeClientForJwFactory = ImplTradeClientForBrokerFactory<ImplTradeClientForJwCodec>;

}  // namespace nuvela
