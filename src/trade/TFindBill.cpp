/*
 * Stores each reply before judging it, so a failed answer's text stays readable.
 */
#include "trade/TFindBill.h"

namespace nuvela {

void TFindBill::receiveReply(const Text& reply) {
    mRespContext = reply;
    if (!reply || reply->empty() || transportFailed(reply)) return;
    mRespIsSuccess = true;
}

}  // namespace nuvela
