/*
 * Keeps one process-wide router reference in a SharedRef, so install and installed may run on
 * different threads and a loaded router survives being replaced.
 */
#include "quote/TradeRequestRouter.h"

#include "quote/SharedRef.h"

namespace nuvela {

namespace {

SharedRef<TradeRequestRouter>& currentRouter() {
    static auto* router = new SharedRef<TradeRequestRouter>;  // used by worker threads until exit
    return *router;
}

}  // namespace

void TradeRequestRouter::install(std::shared_ptr<TradeRequestRouter> router) {
    currentRouter().store(std::move(router));
}

std::shared_ptr<TradeRequestRouter> TradeRequestRouter::installed() { return currentRouter().load(); }

}  // namespace nuvela
