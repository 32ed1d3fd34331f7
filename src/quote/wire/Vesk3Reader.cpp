#include "quote/wire/Vesk3Reader.h"

#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3TextCodec.h"

#include <bit>
#include <utility>

namespace nuvela {

namespace {

// Integers wider than this are not read: the count is taken as a fault of the caller.
constexpr int kMaxIntBytes = 9;

uint64_t littleEndian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count && i < 8; ++i) value |= uint64_t{bytes[i]} << (8 * i);
    return value;
}

}  // namespace

Vesk3Reader::Vesk3Reader(std::shared_ptr<Vesk3InputStream> input)
    : mIS(std::move(input)), mHeld(dynamic_cast<Vesk3PacketBufferRx*>(mIS.get())) {}

void Vesk3Reader::close() {
    mIS.reset();
    mHeld = nullptr;
}

int64_t Vesk3Reader::_readData(uint8_t* destination, int64_t length) {
    if (length <= 0) return 0;
    if (mHeld != nullptr) {
        // A receive buffer hands out everything it holds in one call; a short answer means
        // the next call would deliver nothing.
        const auto count = static_cast<int64_t>(mHeld->takeHeld(destination, static_cast<std::size_t>(length)));
        if (count < length) mIsEOF = true;
        return count;
    }
    int64_t count = 0;
    while (count < length) {
        const int64_t got = mIS ? mIS->readData(destination + count, length - count) : 0;
        if (got < 1) {
            mIsEOF = true;
            break;
        }
        count += got;
    }
    return count;
}

uint64_t Vesk3Reader::readIntCountBytes(int n) {
    if (n <= 0 || n > kMaxIntBytes) return 0;
    uint8_t bytes[kMaxIntBytes];
    if (_readData(bytes, n) < n) return 0;
    return littleEndian(bytes, n);
}

int32_t Vesk3Reader::_readByte() {
    uint8_t byte = 0;
    if (_readData(&byte, 1) < 1) return -1;
    return 0x100 | byte;
}

uint32_t Vesk3Reader::readByte() { return static_cast<uint32_t>(readIntCountBytes(1) & 0xFF); }
uint32_t Vesk3Reader::readWord() { return static_cast<uint32_t>(readIntCountBytes(2) & 0xFFFF); }
uint32_t Vesk3Reader::readDWord() { return static_cast<uint32_t>(readIntCountBytes(4) & 0xFFFFFFFF); }
uint64_t Vesk3Reader::read4Word() { return readIntCountBytes(8); }
uint32_t Vesk3Reader::readLongWord() { return readDWord(); }
uint32_t Vesk3Reader::readLongInt() { return readDWord(); }
uint32_t Vesk3Reader::readSmallInt() { return readWord(); }
uint32_t Vesk3Reader::readInteger() { return readDWord(); }
bool Vesk3Reader::readBoolean() { return readByte() != 0; }

int32_t Vesk3Reader::_readSmallInt() {
    // Each half is masked on its own, so a missing byte reads as 0xFF: nothing at all gives
    // -1, one byte b gives 0xFF00 | b.
    const int32_t low = _readByte() & 0xFF;
    const int32_t high = _readByte() & 0xFF;
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

double Vesk3Reader::readDouble() {
    uint8_t bytes[8];
    if (_readData(bytes, 8) < 8) return 0.0;
    return std::bit_cast<double>(littleEndian(bytes, 8));
}

std::optional<std::string> Vesk3Reader::readStringCountBytes(int n) { return readTextField(n, true); }
std::optional<std::string> Vesk3Reader::readUTF8StringCountBytes(int n) { return readTextField(n, false); }
std::optional<std::string> Vesk3Reader::readGB2312StringCountBytes(int n) { return readTextField(n, true); }

std::optional<std::string> Vesk3Reader::readTextField(int n, bool gb) {
    if (n <= 0) return std::string();
    std::string bytes(static_cast<std::size_t>(n), '\0');
    const int64_t got = _readData(reinterpret_cast<uint8_t*>(bytes.data()), n);
    bytes.resize(static_cast<std::size_t>(got));
    // The text ends at its first zero byte; a short read ends it after what arrived.
    const auto end = bytes.find('\0');
    if (end != std::string::npos) bytes.resize(end);
    return gb ? decodeGb18030Field(std::move(bytes)) : decodeUtf8Field(std::move(bytes));
}

}  // namespace nuvela
