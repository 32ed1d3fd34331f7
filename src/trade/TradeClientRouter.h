#pragma once
// Where the quote client sends trade requests: the trade state in force is snapshotted
// into the context (on the sender's thread, when the request is sent), a TTradeReturn
// goes to the push client, every other request to a new trade client of the back end
// registered for the account's broker type. A type with no back end gives one failure
// event, on a worker thread like every other answer.
#include "quote/TradeRequestRouter.h"

namespace nuvela {

class TradeClientRouter : public TradeRequestRouter {
public:
    // Installs a router as the quote client's trade hook (at program start).
    static void install();
    // Ends the trade-return push and every exchange in flight, joining their threads (at
    // program end, before the trade state and the clients go away).
    static void shutdown();

    void route(std::shared_ptr<Vesk3Context> context) override;
};

}  // namespace nuvela
