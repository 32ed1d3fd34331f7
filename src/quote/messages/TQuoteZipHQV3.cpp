#include "quote/messages/TQuoteZipHQV3.h"

#include "quote/Vesk3Context.h"
#include "quote/wire/Vesk3Reader.h"

#include <algorithm>

namespace nuvela {

namespace {

// Items are read in blocks: one stream call per block rather than three per item.
constexpr std::size_t kItemsPerBlock = 256;

}  // namespace

void TQuoteZipHQV3::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    readBody(*context->getInputStreamReader());
}

void TQuoteZipHQV3::readBody(Vesk3Reader& reader) {
    mHour = static_cast<int32_t>(reader.readByte());
    mMinute = static_cast<int32_t>(reader.readByte());
    mSecond = static_cast<int32_t>(reader.readByte());
    std::size_t left = reader.readWord();
    mHqs.clear();
    if (reader.isEOF()) return;
    // The count is only what the server announces: room grows with the items that arrive.
    mHqs.reserve(std::min(left, kItemsPerBlock));
    uint8_t block[kItemsPerBlock * TSingleHQV3::kWireSize];
    while (left > 0) {
        const std::size_t wanted = std::min(left, kItemsPerBlock);
        const std::size_t got = WireRecordView::readFrom(reader, block, wanted * TSingleHQV3::kWireSize);
        const std::size_t whole = got / TSingleHQV3::kWireSize;
        for (std::size_t i = 0; i < whole; ++i) mHqs.push_back(TSingleHQV3::decode(block + i * TSingleHQV3::kWireSize));
        if (whole < wanted) break;  // the frame ended
        left -= wanted;
    }
}

}  // namespace nuvela
