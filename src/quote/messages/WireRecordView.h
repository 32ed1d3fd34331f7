#pragma once
// The fields of one fixed-size wire record, read at their offsets from the bytes that
// arrived. A field the bytes do not hold whole reads as the field reader reads it at the
// end of data: unsigned fields 0, an i16 field -1 (or 0xFF00 | b when only its low byte
// b arrived). Unsigned fields are zero-extended, i16 fields sign-extended.
//
// Records read their bytes in one piece (readFrom) and decode them here, which keeps a
// cut record exactly as field-by-field reading would leave it and avoids a stream call
// per field.
#include "quote/wire/Vesk3Reader.h"

#include <cstddef>
#include <cstdint>

namespace nuvela {

class WireRecordView {
public:
    WireRecordView(const uint8_t* bytes, std::size_t available) : bytes_(bytes), available_(available) {}

    // Reads up to `size` bytes of one record into `buffer`; the reader's end flag tells
    // whether the record was whole.
    static std::size_t readFrom(Vesk3Reader& reader, uint8_t* buffer, std::size_t size) {
        return static_cast<std::size_t>(reader._readData(buffer, static_cast<int64_t>(size)));
    }

    int64_t u8(std::size_t offset) const { return whole(offset, 1) ? bytes_[offset] : 0; }
    int64_t u16(std::size_t offset) const { return whole(offset, 2) ? little(offset, 2) : 0; }
    int64_t u32(std::size_t offset) const { return whole(offset, 4) ? little(offset, 4) : 0; }
    // The one 64-bit field is taken whole, its bit pattern kept.
    int64_t u64(std::size_t offset) const {
        return whole(offset, 8) ? static_cast<int64_t>(little(offset, 8)) : 0;
    }
    int64_t i16(std::size_t offset) const {
        const uint32_t low = offset < available_ ? bytes_[offset] : 0xFF;
        const uint32_t high = offset + 1 < available_ ? bytes_[offset + 1] : 0xFF;
        return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
    }

private:
    bool whole(std::size_t offset, std::size_t size) const { return offset + size <= available_; }
    uint64_t little(std::size_t offset, std::size_t size) const {
        uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value |= uint64_t{bytes_[offset + i]} << (8 * i);
        return value;
    }
    const uint8_t* bytes_;
    std::size_t available_;
};

}  // namespace nuvela
