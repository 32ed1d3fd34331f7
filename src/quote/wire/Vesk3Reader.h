#pragma once
// Little-endian field reader with fixed-width texts and a sticky end flag: once a read
// comes up short, isEOF() stays true.
#include "Vesk3InputStream.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class Vesk3Reader {
public:
    explicit Vesk3Reader(std::shared_ptr<Vesk3InputStream> input);

    void close();  // drops the stream (without closing it); later reads act as at end of data
    bool isEOF() const { return mIsEOF; }

    // The fixed-width readers are inline: over a receive buffer (the usual case) a field is
    // decoded in place without a call.
    uint32_t readByte() { return static_cast<uint32_t>(readFixed<1>()); }       // u8
    uint32_t readWord() { return static_cast<uint32_t>(readFixed<2>()); }       // u16
    uint32_t readDWord() { return static_cast<uint32_t>(readFixed<4>()); }      // u32
    uint64_t read4Word() { return readFixed<8>(); }                             // u64
    uint32_t readLongWord() { return readDWord(); }                             // u32
    uint32_t readLongInt() { return readDWord(); }                              // u32
    uint32_t readSmallInt() { return readWord(); }                              // u16 zero-extended
    uint32_t readInteger() { return readDWord(); }                              // u32
    // 0.0 after a short read (end flag set): the integer fallback 0 is the bits of 0.0.
    double readDouble() { return std::bit_cast<double>(readFixed<8>()); }
    bool readBoolean() { return readByte() != 0; }  // one byte, non-zero is true
    int32_t _readSmallInt();   // i16 sign-extended; -1 when no byte could be read
    // Reads up to `length` bytes; sets the end flag and returns the count obtained when
    // the stream runs dry.
    int64_t _readData(uint8_t* destination, int64_t length);
    // Integer of n bytes, little-endian; 0 when n >= 10 (nothing read) or when short.
    uint64_t readIntCountBytes(int n);

    // Text fields of N bytes; nullopt when the bytes are not valid in the encoding.
    std::optional<std::string> readStringCountBytes(int n);         // GB 18030
    std::optional<std::string> readUTF8StringCountBytes(int n);     // UTF-8
    std::optional<std::string> readGB2312StringCountBytes(int n);   // GB 18030

private:
    // An integer of N bytes (N below 10; bytes past the eighth do not fit and are dropped).
    template <int N>
    uint64_t readFixed() {
        static_assert(N > 0 && N < 10);
        if (mHeldData != nullptr) {
            const std::size_t offset = *mHeldOffset;
            const std::size_t size = mHeldData->size();
            if (offset <= size && size - offset >= static_cast<std::size_t>(N)) {
                *mHeldOffset = offset + N;
                return littleEndian(mHeldData->data() + offset, N);
            }
        }
        return readIntThroughStream(N);
    }
    static uint64_t littleEndian(const uint8_t* bytes, int count) noexcept {
        uint64_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, bytes, count < 8 ? count : 8);
        } else {
            for (int i = 0; i < count && i < 8; ++i) value |= uint64_t{bytes[i]} << (8 * i);
        }
        return value;
    }
    uint64_t readIntThroughStream(int n);  // n of 1 to 9
    int32_t _readByte();  // 256..511 or -1
    std::optional<std::string> readTextField(int n, bool gb);
    std::shared_ptr<Vesk3InputStream> mIS;
    // When mIS is a receive buffer: its bytes and its read offset, read in place. The offset
    // stays the buffer's own, so readers and readData() calls over one buffer share it.
    const std::vector<uint8_t>* mHeldData = nullptr;
    std::size_t* mHeldOffset = nullptr;
    bool mIsEOF = false;
};

}  // namespace nuvela
