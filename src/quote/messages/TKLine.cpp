/*
 * Decodes one bar from ten consecutive u32 values at offsets 0 to 36; readStream then replaces the
 * stored bar whole.
 */
#include "quote/messages/TKLine.h"

#include "quote/messages/WireRecordView.h"

namespace nuvela {

_tKLine TKLine::decode(const uint8_t* bytes, std::size_t available) {
    const WireRecordView v(bytes, available);
    _tKLine d;
    d.time = v.u32(0);
    d.openPrice = v.u32(4);
    d.highPrice = v.u32(8);
    d.lowPrice = v.u32(12);
    d.closePrice = v.u32(16);
    // holdVol comes before acceptVol here, the reverse of the minute record in TAcceptMinHQ.
    d.holdVol = v.u32(20);
    d.acceptVol = v.u32(24);
    d.acceptMoney = v.u32(28);
    d.avPrice = v.u32(32);
    d.unused = v.u32(36);
    return d;
}

void TKLine::readStream(Vesk3Reader& reader) {
    uint8_t bytes[kWireSize];
    mData = decode(bytes, WireRecordView::readFrom(reader, bytes, kWireSize));
}

}  // namespace nuvela
