#include "trade/TFindCode.h"

#include "trade/TradeReplyVerdict.h"

namespace nuvela {

void TFindCode::receiveReply(const Text& reply) {
    mRespContext = reply;
    mRespIsSucess = false;
    if (!reply || transportFailed(reply) || TradeReplyVerdict::saysFailure(reply)) return;
    mRespIsSucess = true;
    mRespTable = readCodeTable(readTableRaw(reply), mLookup);
}

}  // namespace nuvela
