#pragma once
// Sends the codes that did not fit in one frame as a further request of the same class,
// on the client of the exchange and with the same listener, so that no code of a long
// list is lost and the one-byte count never wraps.
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace nuvela {

class FollowUpRequest {
public:
    template <class Request>
    static void send(const Request& sent, const std::shared_ptr<Vesk3Context>& context, std::vector<int32_t> rest) {
        const auto client = context->getClient();
        if (!client) {
            logDropped(sent.getOperatingCode(), rest.size());
            return;
        }
        auto next = std::make_shared<Request>();
        for (const int32_t code : rest) next->addCode(code);
        next->setListener(sent.getListener());
        client->sendRequest(std::move(next));
    }

private:
    static void logDropped(int32_t opcode, std::size_t count);
};

}  // namespace nuvela
