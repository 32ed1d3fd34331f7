/*
 * Turns one 26-byte minute record into 64-bit fields: readStream fills a stack buffer, then gives
 * decode the buffer and the byte count that readFrom returned.
 */
#include "quote/messages/TAcceptMinHQ.h"

#include "quote/messages/WireRecordView.h"

namespace nuvela {

_tAcceptMinHQ TAcceptMinHQ::decode(const uint8_t* bytes, std::size_t available) {
    const WireRecordView v(bytes, available);
    _tAcceptMinHQ d;
    d.time = v.u32(0);
    d.acceptVol = v.u32(4);
    d.holdVol = v.u32(8);
    d.newPrice = v.u32(12);
    // These three can be negative, hence i16 and steps of two bytes.
    d.avPriceDif = v.i16(16);
    d.buyPriceDif = v.i16(18);
    d.sellPriceDif = v.i16(20);
    d.activeVol = v.u32(22);
    return d;
}

void TAcceptMinHQ::readStream(Vesk3Reader& reader) {
    uint8_t bytes[kWireSize];
    mData = decode(bytes, WireRecordView::readFrom(reader, bytes, kWireSize));
}

}  // namespace nuvela
