#include "quote/messages/TQuoteSetCodeV3.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/messages/FollowUpRequest.h"
#include "quote/messages/SubscriptionRegistry.h"

#include <algorithm>

namespace nuvela {

namespace {

// The long connection the frame goes out on, named by its master context; none when the
// request is written outside a client (then nothing is filtered).
std::shared_ptr<Vesk3Context> connectionOf(const std::shared_ptr<Vesk3Context>& context) {
    const auto client = context->getClient();
    return client ? client->getMasterContext() : nullptr;
}

}  // namespace

void TQuoteSetCodeV3::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    auto& registry = SubscriptionRegistry::getInstance();
    const auto connection = connectionOf(context);
    std::vector<int32_t> fresh = registry.unsubscribed(connection, mCodes.codes());
    if (fresh.empty() && !mCodes.codes().empty()) return;  // all subscribed already: no frame
    Vesk3Request::sendContext(context);
    auto rest = CodeIndexList::write(*context->getOutputStreamWriter(), fresh);
    fresh.resize(fresh.size() - rest.size());
    registry.markSubscribed(connection, fresh);
    if (!rest.empty()) FollowUpRequest::send<TQuoteSetCodeV3>(*this, context, std::move(rest));
}

void TQuoteSetCodeV3::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
}

}  // namespace nuvela
