#include "quote/Vesk3LongConnEngine.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3CoreHistory.h"
#include "quote/Vesk3Request.h"
#include "quote/Vesk3RequestBuffer.h"

namespace nuvela {

std::shared_ptr<Vesk3LongConnEngine> Vesk3LongConnEngine::newInstance() {
    return std::make_shared<Vesk3LongConnEngine>();
}

void Vesk3LongConnEngine::playContext(std::shared_ptr<Vesk3Context> context) {
    const auto request = context->getRequest();
    if (!request) return;
    if (request->isHistoryRequest()) {
        Vesk3CoreHistory::newInstance()->playContext(std::move(context));
        return;
    }
    // Its reply (if any) comes back on the long connection as a new request object.
    if (const auto client = context->getClient()) client->getRequestBuffer().push(request);
}

}  // namespace nuvela
