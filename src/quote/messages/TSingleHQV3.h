#pragma once
// One pushed field change: code index, quote field id, 32-bit value. Wire form, 7 bytes:
// u16 code index, u8 field id, u32 value (held as a signed 32-bit number).
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/Vesk3Data.h"
#include "quote/messages/WireRecordView.h"

#include <cstddef>
#include <cstdint>

namespace nuvela {

class TSingleHQV3 : public Vesk3Data {
public:
    static constexpr std::size_t kWireSize = 7;

    TSingleHQV3() = default;
    TSingleHQV3(int32_t codeIndex, int32_t hqType, int32_t value)
        : mCodeIndex(codeIndex), mHqType(hqType), mValue(value) {}

    int32_t _codeIndex() const { return mCodeIndex; }
    void set_codeIndex(int32_t value) { mCodeIndex = value; }
    int32_t _hqType() const { return mHqType; }
    void set_hqType(int32_t value) { mHqType = value; }
    int32_t _value() const { return mValue; }
    void set_value(int32_t value) { mValue = value; }

    // The value as the current-quote record takes it: zero-extended for volumes, open
    // interest, turnover and counts, sign-extended for prices and everything else.
    int64_t widenedValue() const {
        return QuoteFieldId::isUnsignedPushValue(mHqType) ? int64_t{static_cast<uint32_t>(mValue)}
                                                           : int64_t{mValue};
    }

    void readStream(Vesk3Reader& reader) override;
    // Decodes the item from the bytes that arrived (inline: the push decoder's inner loop).
    static TSingleHQV3 decode(const uint8_t* bytes, std::size_t available = kWireSize) {
        const WireRecordView view(bytes, available);
        return TSingleHQV3(static_cast<int32_t>(view.u16(0)), static_cast<int32_t>(view.u8(2)),
                           static_cast<int32_t>(static_cast<uint32_t>(view.u32(3))));
    }

private:
    int32_t mCodeIndex = 0;
    int32_t mHqType = 0;
    int32_t mValue = 0;
};

}  // namespace nuvela
