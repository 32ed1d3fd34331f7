#pragma once
// The broker back ends by type string ("jsd", "hs", "sq", "dd", "xh", "xhzc", "zss",
// "zss2", "zss3", "zss4", "jw"), matched exactly. Made and filled on first use; lives for
// the whole run.
#include "trade/NVQuotationClientFactory.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace nuvela {

class TradeClientFactoryRegistrar {
public:
    static TradeClientFactoryRegistrar& getInstance();
    // Registers a factory of its own for every broker type.
    static void registerFactoriesTo(TradeClientFactoryRegistrar& registrar);

    // A second registration under the same name replaces the first.
    void registerFactoryForName(const std::string& name, std::shared_ptr<const NVQuotationClientFactory> factory);
    std::shared_ptr<const NVQuotationClientFactory> getFactoryByName(const std::string& name) const;

private:
    mutable std::mutex mMutex;
    std::map<std::string, std::shared_ptr<const NVQuotationClientFactory>> mTable;
};

}  // namespace nuvela
