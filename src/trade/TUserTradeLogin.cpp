/*
 * Keeps the reply text whatever the verdict, so a refused login still has its message.
 */
#include "trade/TUserTradeLogin.h"

#include "trade/TradeReplyVerdict.h"

namespace nuvela {

void TUserTradeLogin::receiveReply(const std::optional<std::string>& reply) {
    mRespContext = reply;
    mRespIsSuccess = TradeReplyVerdict::saysSuccess(reply);
}

}  // namespace nuvela
