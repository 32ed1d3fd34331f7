/*
 * Keeps the reply text even on failure, and tests that it exists before judging it.
 */
#include "trade/TFindMaxConsign.h"

#include "trade/TradeReplyVerdict.h"

namespace nuvela {

void TFindMaxConsign::receiveReply(const Text& reply) {
    mRespContext = reply;
    mRespIsSucess = reply && !transportFailed(reply) && !TradeReplyVerdict::saysFailure(reply);
}

}  // namespace nuvela
