#pragma once
// Why a trade exchange brought no broker reply. What a window may conclude differs: a
// request that never left, or found no server, did nothing at the broker; one that went
// out on a live connection and then timed out, was cut or got an answer that could not be
// taken may have been carried out there (an order may stand), and only the broker can say.
namespace nuvela {

enum class TradeTransportFailure {
    None,         // a reply came
    NotSent,      // nothing went out: no layout for the request, a refused field, no host, shutting down
    Unreachable,  // no connection to the gateway: refused, unresolved, the connect timed out
    TimedOut,     // sent; no answer before the exchange's deadline
    Cut,          // sent; the connection ended before a whole answer
    TooLarge,     // sent; the answer is larger than an answer may be
    BadStatus,    // sent; the gateway answered with an error status instead of a reply
};

// The request may have reached the broker and been acted on.
constexpr bool mayHaveReachedBroker(TradeTransportFailure failure) {
    return failure == TradeTransportFailure::TimedOut || failure == TradeTransportFailure::Cut ||
           failure == TradeTransportFailure::TooLarge || failure == TradeTransportFailure::BadStatus;
}

}  // namespace nuvela
