/*
 * Judges the product reply, parses its rows, and groups them into markets either at once with the
 * set lookup or later through resolveCodeTable.
 */
#include "trade/TFindCode.h"

#include "trade/TradeReplyVerdict.h"

namespace nuvela {

void TFindCode::receiveReply(const Text& reply) {
    mRespContext = reply;
    mRespIsSucess = false;
    if (!reply || transportFailed(reply) || TradeReplyVerdict::saysFailure(reply)) return;
    mRespIsSucess = true;
    mRows = readTableRaw(reply);
    if (mLookup) resolveCodeTable(mLookup);
}

void TFindCode::resolveCodeTable(const ProductLookup& lookup) {
    if (!mRespIsSucess || !mRows) return;
    mRespTable = readCodeTable(*mRows, lookup);
    // Once grouped the rows are dropped, so a repeated call returns early.
    mRows.reset();
}

}  // namespace nuvela
