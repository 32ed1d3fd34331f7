#pragma once
// Makes the trade client that carries one request.
#include <memory>

namespace nuvela {

class ImplTradeClientBase;
class Vesk3Context;

class NVQuotationClientFactory {
public:
    virtual ~NVQuotationClientFactory() = default;
    // A new trade client for the context's exchange, or none.
    virtual std::shared_ptr<ImplTradeClientBase> newClient(const std::shared_ptr<Vesk3Context>& context) const = 0;
};

}  // namespace nuvela
