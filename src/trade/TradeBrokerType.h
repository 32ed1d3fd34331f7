#pragma once
// The broker type strings and the codec of each back end. Matching is exact and
// case-sensitive.
#include "trade/TradeOperationCodec.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

class RequestTrade;

class TradeBrokerType {
public:
    // Every known type string, in registration order.
    static const std::vector<std::string>& names();
    // A new codec for the type, or none for a type with no back end.
    static std::unique_ptr<TradeOperationCodec> newCodec(std::string_view type);
    // False when the type's back end has no layout for the request, so that a window can
    // say so before asking; true for a type it does not know (its answer will tell).
    static bool offers(std::string_view type, const RequestTrade& request);
};

}  // namespace nuvela
