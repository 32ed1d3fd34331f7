/*
 * Sets the success flag afresh from each reply, leaving the passwords untouched.
 */
#include "trade/TUserPassword.h"

#include "trade/TradeReplyVerdict.h"

namespace nuvela {

void TUserPassword::receiveReply(const std::optional<std::string>& reply) {
    mRespIsSuccess = TradeReplyVerdict::saysSuccess(reply);
}

}  // namespace nuvela
