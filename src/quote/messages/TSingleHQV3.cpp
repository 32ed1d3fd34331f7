/*
 * Reads one item in a single stream call and decodes however many bytes arrived.
 */
#include "quote/messages/TSingleHQV3.h"

namespace nuvela {

void TSingleHQV3::readStream(Vesk3Reader& reader) {
    uint8_t bytes[kWireSize];
    const std::size_t got = WireRecordView::readFrom(reader, bytes, kWireSize);
    *this = decode(bytes, got);
}

}  // namespace nuvela
