#include "quote/wire/Vesk3Reader.h"

#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3TextCodec.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace nuvela {

Vesk3Reader::Vesk3Reader(std::shared_ptr<Vesk3InputStream> input) : mIS(std::move(input)) {
    if (auto* held = dynamic_cast<Vesk3PacketBufferRx*>(mIS.get())) {
        mHeldData = &held->mData;
        mHeldOffset = &held->mPtrR;
    }
}

void Vesk3Reader::close() {
    mIS.reset();
    mHeldData = nullptr;
    mHeldOffset = nullptr;
}

int64_t Vesk3Reader::_readData(uint8_t* destination, int64_t length) {
    if (length <= 0) return 0;
    if (mHeldData != nullptr) {
        // A receive buffer hands out everything it holds at once: a short answer means the
        // next call would deliver nothing.
        const std::size_t offset = std::min(*mHeldOffset, mHeldData->size());
        const std::size_t count = std::min(static_cast<std::size_t>(length), mHeldData->size() - offset);
        std::copy_n(mHeldData->data() + offset, count, destination);
        *mHeldOffset = offset + count;
        if (static_cast<int64_t>(count) < length) mIsEOF = true;
        return static_cast<int64_t>(count);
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

uint64_t Vesk3Reader::readIntThroughStream(int n) {
    uint8_t bytes[9];
    if (_readData(bytes, n) < n) return 0;
    return littleEndian(bytes, n);
}

uint64_t Vesk3Reader::readIntCountBytes(int n) {
    switch (n) {
    case 1: return readFixed<1>();
    case 2: return readFixed<2>();
    case 3: return readFixed<3>();
    case 4: return readFixed<4>();
    case 5: return readFixed<5>();
    case 6: return readFixed<6>();
    case 7: return readFixed<7>();
    case 8: return readFixed<8>();
    case 9: return readFixed<9>();
    default: return 0;  // nothing is read for a count of 0 or of 10 and more
    }
}

int32_t Vesk3Reader::_readByte() {
    uint8_t byte = 0;
    if (_readData(&byte, 1) < 1) return -1;
    return 0x100 | byte;
}

int32_t Vesk3Reader::_readSmallInt() {
    // Each half is masked on its own, so a missing byte reads as 0xFF: nothing at all gives
    // -1, one byte b gives 0xFF00 | b.
    const int32_t low = _readByte() & 0xFF;
    const int32_t high = _readByte() & 0xFF;
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

std::optional<std::string> Vesk3Reader::readStringCountBytes(int n) { return readTextField(n, true); }
std::optional<std::string> Vesk3Reader::readUTF8StringCountBytes(int n) { return readTextField(n, false); }
std::optional<std::string> Vesk3Reader::readGB2312StringCountBytes(int n) { return readTextField(n, true); }

std::optional<std::string> Vesk3Reader::readTextField(int n, bool gb) {
    if (n <= 0) return std::string();
    // A field of a record (32 bytes of a product name) is read on the stack and decoded
    // from there, so that only the decoded text is allocated, and only when it is longer
    // than a string holds inline.
    constexpr int kOnStack = 64;
    std::array<char, kOnStack> local{};
    std::string large;
    char* field = local.data();
    if (n > kOnStack) {
        large.resize(static_cast<std::size_t>(n));
        field = large.data();
    }
    const int64_t got = _readData(reinterpret_cast<uint8_t*>(field), n);
    // The text ends at its first zero byte; a short read ends it after what arrived.
    std::string_view text(field, static_cast<std::size_t>(std::max<int64_t>(got, 0)));
    text = text.substr(0, text.find('\0'));
    return gb ? decodeGb18030Field(text) : decodeUtf8Field(text);
}

}  // namespace nuvela
