#pragma once
// Little-endian field reader with fixed-width texts and a sticky end flag: once a read
// comes up short, isEOF() stays true.
#include "Vesk3InputStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace nuvela {

class Vesk3PacketBufferRx;

class Vesk3Reader {
public:
    explicit Vesk3Reader(std::shared_ptr<Vesk3InputStream> input);

    void close();  // drops the stream (without closing it); later reads act as at end of data
    bool isEOF() const { return mIsEOF; }

    uint32_t readByte();       // u8
    uint32_t readWord();       // u16
    uint32_t readDWord();      // u32
    uint64_t read4Word();      // u64
    uint32_t readLongWord();   // u32
    uint32_t readLongInt();    // u32
    uint32_t readSmallInt();   // u16 zero-extended
    uint32_t readInteger();    // u32
    double readDouble();       // 0.0 after a short read (end flag set)
    bool readBoolean();        // one byte, non-zero is true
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
    int32_t _readByte();  // 256..511 or -1
    std::optional<std::string> readTextField(int n, bool gb);
    std::shared_ptr<Vesk3InputStream> mIS;
    // mIS when it is a receive buffer: its bytes are copied without a virtual call.
    Vesk3PacketBufferRx* mHeld = nullptr;
    bool mIsEOF = false;
};

}  // namespace nuvela
