/*
 * Sends one broker request as an HTTP GET and turns the result into an outcome. Transport failures
 * are sorted out first, then any status but 200, and only then is the body read, cut if it is a
 * statement, and checked as UTF-8. An abort from outside reaches the running call through a shared
 * flag.
 */
#include "trade/ImplTradeClientWithHttp.h"

#include "platform/Gb18030.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "trade/TFindBill.h"
#include "trade/TradeExchangeWorkers.h"

#include <atomic>
#include <memory>

namespace nuvela {

namespace {

constexpr long kHttpOk = 200;
constexpr std::size_t kStatementLead = 3;
constexpr std::size_t kStatementTail = 1;

// The switch has no default, so a compiler can warn when a new failure kind is added.
TradeTransportFailure failureOf(const HttpResponse& response) {
    using Failure = HttpResponse::Failure;
    switch (response.failure) {
        case Failure::Unreachable: return TradeTransportFailure::Unreachable;
        case Failure::TimedOut: return TradeTransportFailure::TimedOut;
        case Failure::TooLarge: return TradeTransportFailure::TooLarge;
        case Failure::Cut: return TradeTransportFailure::Cut;
        case Failure::Cancelled:
        case Failure::Other:
        case Failure::None: break;
    }
    // Ended for another reason: once the request went out, the broker may have acted on it.
    return response.requestSent ? TradeTransportFailure::Cut : TradeTransportFailure::NotSent;
}

}  // namespace

// Counts in bytes: a body of 10 gives the 6 bytes from index 3 on. Fewer than 4 bytes give an
// empty string, which also keeps the unsigned subtraction from wrapping.
std::string ImplTradeClientWithHttp::statementOfBody(const std::string& body) {
    if (body.size() < kStatementLead + kStatementTail) return std::string();
    return body.substr(kStatementLead, body.size() - kStatementLead - kStatementTail);
}

TradeExchangeOutcome ImplTradeClientWithHttp::_doRequestWithContext(const Vesk3Context&, const RequestTrade& request,
                                                                    const TradeRequestText& text) {
    HttpOptions options = HttpOptions::fromTiming();
    // A redirect comes back as its own status and ends as BadStatus; the request is not repeated
    // at another address.
    options.followRedirects = false;
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    options.cancelled = cancelled;
    // Has to be a named object set up before httpGet, so that it lives through the blocking call.
    // The lambda holds its own share of the flag.
    const TradeExchangeAbortScope abortScope([cancelled] { cancelled->store(true); });
    const HttpResponse response = httpGet(text.url(), options);
    if (response.outcome == HttpResponse::Outcome::TransportFailure) {
        nlog("trade exchange failed: %s", response.error.c_str());
        return TradeExchangeOutcome::failure(failureOf(response));
    }
    if (response.status != kHttpOk) {
        nlog("trade exchange failed: HTTP status %ld", response.status);
        return TradeExchangeOutcome::failure(TradeTransportFailure::BadStatus);
    }
    const bool statement = dynamic_cast<const TFindBill*>(&request) != nullptr;
    std::string body = statement ? statementOfBody(response.body) : response.body;
    // Checked after the cut, so only the text passed on counts. Invalid text is a reply without
    // content, not a transport failure, since the broker did answer.
    if (!isValidUtf8(body)) return TradeExchangeOutcome::reply(std::nullopt);
    return TradeExchangeOutcome::reply(std::move(body));
}

}  // namespace nuvela
