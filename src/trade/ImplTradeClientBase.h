#pragma once
// The transport core of one trade request: made for one context, it runs that exchange on
// a worker thread of its own (owned by TradeExchangeWorkers) and ends once the exchange has
// delivered its one event. The broker codec turns the request into its request text with
// the account and the trade state snapshotted into the context when the request was sent.
//
// Every way an exchange can end gives exactly one event: the reply, or "network error"
// flagged as a transport failure when nothing could be sent (no layout for the request, a
// refused field, no host) or nothing usable came back. No log line carries a password, a
// Param text, a URL or a reply.
#include "trade/TradeEventDelivery.h"
#include "trade/TradeOperationCodec.h"

#include <memory>

namespace nuvela {

class RequestTrade;
class Vesk3Context;

class ImplTradeClientBase : public std::enable_shared_from_this<ImplTradeClientBase> {
public:
    virtual ~ImplTradeClientBase() = default;

    TradeOperationCodec* mCodec() const { return mCodec_.get(); }
    void setMCodec(std::unique_ptr<TradeOperationCodec> codec) { mCodec_ = std::move(codec); }

    // Starts the exchange of the context; returns at once. The client keeps itself alive
    // until the exchange has delivered its event.
    void dispatch(std::shared_ptr<Vesk3Context> context);

    // The whole exchange on the calling thread (what the worker runs).
    void run(const std::shared_ptr<Vesk3Context>& context);

protected:
    // Carries one encoded request over the transport and reads the reply.
    virtual TradeExchangeOutcome _doRequestWithContext(const Vesk3Context& context, const RequestTrade& request,
                                                       const TradeRequestText& text) = 0;

private:
    std::unique_ptr<TradeOperationCodec> mCodec_;
};

}  // namespace nuvela
