/*
 * Decodes a push of whole quotes by reading records until the frame ends, replacing those of an
 * earlier read.
 */
#include "quote/messages/TQuotePriceTableRes.h"

#include "quote/Vesk3Context.h"
#include "quote/wire/Vesk3Reader.h"

namespace nuvela {

void TQuotePriceTableRes::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    const auto reader = context->getInputStreamReader();
    mHqs.clear();
    mHqs.reserve(5);
    for (;;) {
        TCurrentHQ record;
        record.readStream(*reader);
        // The end shows only once a read runs short, so this record is incomplete.
        if (reader->isEOF()) break;
        mHqs.push_back(record);
    }
}

}  // namespace nuvela
