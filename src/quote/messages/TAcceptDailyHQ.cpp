/*
 * Turns one fixed-size record into a tick: readStream fetches the bytes, and decode picks each
 * field out at its byte offset.
 */
#include "quote/messages/TAcceptDailyHQ.h"

#include "quote/messages/WireRecordView.h"

namespace nuvela {

_tAcceptDailyHQ TAcceptDailyHQ::decode(const uint8_t* bytes, std::size_t available) {
    const WireRecordView v(bytes, available);
    _tAcceptDailyHQ d;
    d.time = v.u32(0);
    d.acceptVol = v.u32(4);
    d.HoldVol = v.u32(8);
    d.newPrice = v.u32(12);
    // Fields are packed without padding: the three two-byte differences fill bytes 16 to 21, so
    // buyVol starts at 22.
    d.avPriceDif = v.i16(16);
    d.buyPriceDif = v.i16(18);
    d.sellPriceDif = v.i16(20);
    d.buyVol = v.u32(22);
    d.sellVol = v.u32(26);
    return d;
}

void TAcceptDailyHQ::readStream(Vesk3Reader& reader) {
    uint8_t bytes[kWireSize];
    mData = decode(bytes, WireRecordView::readFrom(reader, bytes, kWireSize));
}

}  // namespace nuvela
