/*
 * Reads and writes the ten-byte code in one layout, a word and then eight raw bytes.
 */
#include "quote/messages/TQuoteAlias2.h"

#include "quote/messages/WireRecordView.h"
#include "quote/wire/Vesk3Writer.h"

#include <algorithm>

namespace nuvela {

void TQuoteAlias2::writeStream(Vesk3Writer& writer) {
    writer.writeWord(mQa2.mar);
    writer.writeBytes(mQa2.alias2.data(), static_cast<int64_t>(mQa2.alias2.size()));
}

void TQuoteAlias2::readStream(Vesk3Reader& reader) {
    // Zeroed first because the copy below takes all eight code bytes, including those a short read
    // never filled.
    uint8_t bytes[kWireSize] = {};
    const std::size_t got = WireRecordView::readFrom(reader, bytes, kWireSize);
    const WireRecordView view(bytes, got);
    mQa2.mar = static_cast<uint16_t>(view.u16(0));
    std::copy(bytes + 2, bytes + kWireSize, mQa2.alias2.begin());  // missing bytes stay zero
}

}  // namespace nuvela
