#pragma once
// How a trade exchange ends: the reply text goes into the context, the request parses it,
// and one event goes to the request's listener and then the client's, on the calling
// (worker) thread.
#include "trade/TradeTransportFailure.h"

#include <memory>
#include <optional>
#include <string>

namespace nuvela {

class Vesk3Context;

struct TradeExchangeOutcome {
    std::optional<std::string> text;  // absent: the reply bytes did not decode
    bool transportFailed = false;     // nothing usable came back (or nothing was sent)
    TradeTransportFailure failureKind = TradeTransportFailure::None;

    // "network error", flagged with why.
    static TradeExchangeOutcome failure(TradeTransportFailure why);
    // A broker's text is kept without direction controls: every window shows it as it came
    // in reading order. An answer with nothing in it (no byte, or only blanks and line
    // ends) is no answer: the connection is taken as cut, on every transport, so an order
    // that got one is checked like any order whose answer never came, and no window shows
    // an empty text as the broker's word.
    static TradeExchangeOutcome reply(std::optional<std::string> text);
};

class TradeEventDelivery {
public:
    // Stores the outcome, lets the request parse it and dispatches the one event.
    static void deliver(const std::shared_ptr<Vesk3Context>& context, TradeExchangeOutcome outcome);
    // Dispatches an event for the context as it stands (the trade-return records).
    static void dispatch(const std::shared_ptr<Vesk3Context>& context);
};

}  // namespace nuvela
