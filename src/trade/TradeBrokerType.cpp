/*
 * Maps broker type strings to the codec that lays out their requests. newCodec compares the string
 * exactly, and offers builds a codec just to try the request on it. The list in names and the
 * branches of newCodec cover the same eleven strings and must be kept in step.
 */
#include "trade/TradeBrokerType.h"

#include "trade/ImplTradeClientForDdCodec.h"
#include "trade/ImplTradeClientForHsCodec.h"
#include "trade/ImplTradeClientForJsdCodec.h"
#include "trade/ImplTradeClientForJwCodec.h"
#include "trade/ImplTradeClientForSqCodec.h"
#include "trade/ImplTradeClientForXhCodec.h"
#include "trade/ImplTradeClientForZssCodec.h"

namespace nuvela {

const std::vector<std::string>& TradeBrokerType::names() {
    // Allocated once and never freed, so the returned reference stays valid through exit.
    static const auto* list = new std::vector<std::string>{"jsd", "hs",   "sq",   "dd",   "xh", "xhzc",
                                                           "zss", "zss2", "zss3", "zss4", "jw"};
    return *list;
}

std::unique_ptr<TradeOperationCodec> TradeBrokerType::newCodec(std::string_view type) {
    if (type == "jsd") return std::make_unique<ImplTradeClientForJsdCodec>();
    if (type == "hs") return std::make_unique<ImplTradeClientForHsCodec>();
    if (type == "sq") return std::make_unique<ImplTradeClientForSqCodec>();
    if (type == "dd") return std::make_unique<ImplTradeClientForDdCodec>();
    if (type == "xh" || type == "xhzc") return std::make_unique<ImplTradeClientForXhCodec>();
    if (type == "zss" || type == "zss2" || type == "zss3" || type == "zss4")
        return std::make_unique<ImplTradeClientForZssCodec>();
    if (type == "jw") return std::make_unique<ImplTradeClientForJwCodec>();
    return nullptr;
}

bool TradeBrokerType::offers(std::string_view type, const RequestTrade& request) {
    const std::unique_ptr<TradeOperationCodec> codec = newCodec(type);
    // The null test comes first because an unknown type has no codec. A request that fails with a
    // status other than NoLayout still counts as offered.
    return !codec || codec->codeContext(request).status() != TradeRequestText::Status::NoLayout;
}

}  // namespace nuvela
