#pragma once
// The HTTP transport: one GET of the request's URL ("http://host:port/Go?Param=..." with
// the Param text percent-encoded as UTF-8; host and port are the account's), bounded by
// the connect timeout, the exchange deadline and the HTTP body cap. Only status 200 is an
// answer (a redirect is not followed); its body is the reply as UTF-8, a statement's
// without its 3 leading bytes and 1 trailing byte. A body with nothing in it is no answer:
// the exchange counts as cut. Shutting the trade workers down ends the transfer.
#include "trade/ImplTradeClientBase.h"

#include <optional>
#include <string>

namespace nuvela {

class ImplTradeClientWithHttp : public ImplTradeClientBase {
public:
    // The statement inside its body: bytes 3 to size-2; empty when the body is shorter
    // than its framing.
    static std::string statementOfBody(const std::string& body);

protected:
    TradeExchangeOutcome _doRequestWithContext(const Vesk3Context& context, const RequestTrade& request,
                                               const TradeRequestText& text) override;
};

}  // namespace nuvela
