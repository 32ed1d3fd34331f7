/*
 * Trims the order number in a reply before storing it.
 */
#include "trade/TUserOrder.h"

namespace nuvela {

void TUserOrder::receiveReply(const Text& reply) {
    if (reply) mRespContext = trimReply(*reply);
}

// "0.00123" gives "0123" and "5.000" gives "5"; a text with no point is returned unchanged.
std::string TUserOrder::trimReply(const std::string& reply) {
    const std::size_t point = reply.find('.');
    if (point == std::string::npos) return reply;
    const std::size_t rest = reply.find_first_not_of('0', point + 1);
    std::string trimmed = reply.substr(0, point);
    if (rest != std::string::npos) trimmed += reply.substr(rest);
    return trimmed;
}

}  // namespace nuvela
