/*
 * Stores the reply text uninterpreted; an absent reply leaves the earlier text.
 */
#include "trade/TCancelOrder.h"

namespace nuvela {

void TCancelOrder::receiveReply(const Text& reply) {
    if (reply) mRespContext = reply;
}

}  // namespace nuvela
