/*
 * Logs how many codes were dropped when the context had no client.
 */
#include "quote/messages/FollowUpRequest.h"

#include "platform/Log.h"

namespace nuvela {

void FollowUpRequest::logDropped(int32_t opcode, std::size_t count) {
    nlog("warning: %zu codes of request %d not sent (no client)", count, opcode);
}

}  // namespace nuvela
