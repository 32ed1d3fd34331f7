/*
 * Hands each history request straight to the shared network client under this sender's page key
 * and returns the client's answer.
 */
#include "charts/kline/KLineFrontSender.h"

#include "quote/messages/TQuoteHisV3.h"

#include <utility>

namespace nuvela {

bool KLineFrontSender::sendHistory(int32_t productType, std::shared_ptr<TQuoteHisV3> request) {
    return NetClient::getInstance().sendRequest(productType, std::move(request), page_);
}

}  // namespace nuvela
