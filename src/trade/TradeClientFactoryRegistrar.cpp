/*
 * Keeps a process-wide table from broker type name to client factory. The first getInstance call
 * builds the registrar and fills it through registerFactoriesTo before handing it out; lookups and
 * registrations share one mutex. The names match the list in TradeBrokerType, so a new type has to
 * be added in both places.
 */
#include "trade/TradeClientFactoryRegistrar.h"

#include "trade/ImplTradeClientFactory.h"

namespace nuvela {

TradeClientFactoryRegistrar& TradeClientFactoryRegistrar::getInstance() {
    // C++ makes other threads wait until the lambda has returned, so none can get a half-filled
    // table from here.
    static auto* registrar = [] {
        auto* made = new TradeClientFactoryRegistrar;  // read by worker threads until exit
        registerFactoriesTo(*made);
        return made;
    }();
    return *registrar;
}

void TradeClientFactoryRegistrar::registerFactoriesTo(TradeClientFactoryRegistrar& registrar) {
    registrar.registerFactoryForName("jsd", std::make_shared<ImplTradeClientForJsdFactory>());
    registrar.registerFactoryForName("hs", std::make_shared<ImplTradeClientForHsFactory>());
    registrar.registerFactoryForName("sq", std::make_shared<ImplTradeClientForSqFactory>());
    registrar.registerFactoryForName("dd", std::make_shared<ImplTradeClientForDdFactory>());
    registrar.registerFactoryForName("xh", std::make_shared<ImplTradeClientForXhFactory>());
    // "xh" and "xhzc" get separate factory objects of one class, as do the four "zss" names below.
    registrar.registerFactoryForName("xhzc", std::make_shared<ImplTradeClientForXhFactory>());
    registrar.registerFactoryForName("zss", std::make_shared<ImplTradeClientForZssFactory>());
    registrar.registerFactoryForName("zss2", std::make_shared<ImplTradeClientForZssFactory>());
    registrar.registerFactoryForName("zss3", std::make_shared<ImplTradeClientForZssFactory>());
    registrar.registerFactoryForName("zss4", std::make_shared<ImplTradeClientForZssFactory>());
    registrar.registerFactoryForName("jw", std::make_shared<ImplTradeClientForJwFactory>());
}

void TradeClientFactoryRegistrar::registerFactoryForName(const std::string& name,
                                                         std::shared_ptr<const NVQuotationClientFactory> factory) {
    std::lock_guard lock(mMutex);
    // A repeated name replaces the earlier factory; callers still holding the old shared_ptr keep
    // it alive.
    mTable[name] = std::move(factory);
}

std::shared_ptr<const NVQuotationClientFactory> TradeClientFactoryRegistrar::getFactoryByName(
    const std::string& name) const {
    std::lock_guard lock(mMutex);
    const auto found = mTable.find(name);
    // An unknown name gives null, which the caller must test for.
    return found == mTable.end() ? nullptr : found->second;
}

}  // namespace nuvela
