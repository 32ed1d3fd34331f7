#pragma once
// Where the quote client hands trade requests. The trade library installs its router once
// at start-up; the quote library knows nothing else of trading.
#include <memory>

namespace nuvela {

class Vesk3Context;

class TradeRequestRouter {
public:
    virtual ~TradeRequestRouter() = default;
    // Takes the exchange of a trade request (its context carries the request, the client
    // and the long-connection engine, whose dispatchEvent delivers the answer). Returns
    // at once; the answer comes later as one event.
    virtual void route(std::shared_ptr<Vesk3Context> context) = 0;

    // The process-wide router (null uninstalls it).
    static void install(std::shared_ptr<TradeRequestRouter> router);
    static std::shared_ptr<TradeRequestRouter> installed();
};

}  // namespace nuvela
