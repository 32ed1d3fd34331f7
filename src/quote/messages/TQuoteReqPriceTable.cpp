/*
 * Writes a list of codes as one snapshot request, hands the codes that did not fit to a follow-up
 * request, and collects the quotes of the answer.
 */
#include "quote/messages/TQuoteReqPriceTable.h"

#include "quote/Vesk3Context.h"
#include "quote/messages/FollowUpRequest.h"
#include "quote/wire/Vesk3Reader.h"

namespace nuvela {

void TQuoteReqPriceTable::reset() {
    mCodes.clear();
    mHQs.clear();
}

void TQuoteReqPriceTable::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    set_packageType(kPackageType);
    Vesk3Request::sendContext(context);
    // With 300 codes this frame takes 255 and the remaining 45 come back in rest.
    auto rest = CodeIndexList::write(*context->getOutputStreamWriter(), mCodes.codes());
    if (!rest.empty()) FollowUpRequest::send<TQuoteReqPriceTable>(*this, context, std::move(rest));
}

void TQuoteReqPriceTable::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    const auto reader = context->getInputStreamReader();
    const uint32_t count = reader->readByte();
    // Quotes are appended to those already held; only reset() empties the list.
    mHQs.reserve(mHQs.size() + count);
    for (uint32_t i = 0; i < count && !reader->isEOF(); ++i) {
        TCurrentHQ record;
        record.readStream(*reader);
        if (!reader->isEOF()) mHQs.push_back(record);
    }
}

}  // namespace nuvela
