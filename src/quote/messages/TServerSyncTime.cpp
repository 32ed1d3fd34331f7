/*
 * Decodes the pushed server time into a local value first.
 */
#include "quote/messages/TServerSyncTime.h"

#include "quote/Vesk3Context.h"
#include "quote/wire/Vesk3Reader.h"

namespace nuvela {

void TServerSyncTime::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    const auto reader = context->getInputStreamReader();
    TDateTime time;
    time.readStream(*reader);
    // A push cut short leaves the time held before, so a half-read value is not stored.
    if (!reader->isEOF()) mTime = time;
}

}  // namespace nuvela
