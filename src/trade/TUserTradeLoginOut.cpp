/*
 * Judges a logout reply as the login does: text kept, flag set from saysSuccess.
 */
#include "trade/TUserTradeLoginOut.h"

#include "trade/TradeReplyVerdict.h"

namespace nuvela {

void TUserTradeLoginOut::receiveReply(const std::optional<std::string>& reply) {
    mRespContext = reply;
    mRespIsSuccess = TradeReplyVerdict::saysSuccess(reply);
}

}  // namespace nuvela
