/*
 * Builds the gateway URL of an encoded request and keeps the path and the plain Param text beside
 * it.
 */
#include "trade/TradeRequestText.h"

#include "platform/Http.h"

namespace nuvela {

TradeRequestText TradeRequestText::encoded(const std::string& host, int32_t port, std::string path,
                                           std::string param) {
    TradeRequestText text(Status::Encoded);
    // The URL has to be built before the path and Param text are moved away below.
    text.mUrl = "http://" + host + ":" + std::to_string(port) + path + "?Param=" + percentEncode(param);
    text.mPath = std::move(path);
    text.mParam = std::move(param);
    return text;
}

}  // namespace nuvela
