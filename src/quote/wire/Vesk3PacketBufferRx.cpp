#include "quote/wire/Vesk3PacketBuffer.h"

#include "platform/Timing.h"

#include <algorithm>
#include <cstring>

namespace nuvela {

namespace {

constexpr std::size_t kInitialReceiveCapacity = 100;
constexpr std::size_t kOpCodeOffset = 10;

// Asks the stream for the rest again and again until `length` bytes arrived or a call
// delivered nothing; returns the count obtained.
std::size_t fillFrom(Vesk3InputStream& stream, uint8_t* destination, std::size_t length) {
    std::size_t count = 0;
    while (count < length) {
        const int64_t got = stream.readData(destination + count, static_cast<int64_t>(length - count));
        if (got < 1) break;
        count += static_cast<std::size_t>(got);
    }
    return count;
}

uint32_t littleEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

}  // namespace

Vesk3PacketBufferRx::Vesk3PacketBufferRx() { mData.reserve(kInitialReceiveCapacity); }

void Vesk3PacketBufferRx::reset() {
    mData.clear();
    mPtrR = 0;
    mOpCode = 0;
}

RxStatus Vesk3PacketBufferRx::readStream(Vesk3InputStream& stream) {
    return readStream(stream, Timing::current().caps.quoteFrameBody);
}

RxStatus Vesk3PacketBufferRx::readStream(Vesk3InputStream& stream, std::size_t maxBody) {
    uint8_t prefix[kFramePrefixSize];
    if (fillFrom(stream, prefix, kFramePrefixSize) < kFramePrefixSize) {
        stream.close();
        return RxStatus::Closed;
    }
    const std::size_t bodyLength = littleEndian32(prefix);
    const std::size_t start = mData.size();
    if (bodyLength > maxBody) {
        // Keep the prefix so the caller can tell what was announced; never grow for it.
        mData.insert(mData.end(), prefix, prefix + kFramePrefixSize);
        stream.close();
        return RxStatus::OverCap;
    }
    // One growth by the announced length (zero-filled); the body is read straight into it.
    mData.resize(start + kFramePrefixSize + bodyLength);
    std::memcpy(mData.data() + start, prefix, kFramePrefixSize);
    if (fillFrom(stream, mData.data() + start + kFramePrefixSize, bodyLength) < bodyLength) {
        stream.close();
        return RxStatus::Truncated;
    }
    if (mData.size() >= kFrameHeaderSize) mOpCode = mData[kOpCodeOffset] | mData[kOpCodeOffset + 1] << 8;
    return RxStatus::Frame;
}

RxStatus Vesk3PacketBufferRx::read(Vesk3InputStream& stream) {
    return read(stream, Timing::current().caps.textLine);
}

RxStatus Vesk3PacketBufferRx::read(Vesk3InputStream& stream, std::size_t maxLine) {
    std::size_t lineLength = 0;
    for (;;) {
        uint8_t byte = 0;
        if (fillFrom(stream, &byte, 1) < 1) return RxStatus::Closed;
        if (byte == '\n' || byte == '\r') return RxStatus::Frame;
        if (lineLength == maxLine) {
            stream.close();
            return RxStatus::LineTooLong;
        }
        mData.push_back(byte);
        ++lineLength;
    }
}

std::shared_ptr<Vesk3Reader> Vesk3PacketBufferRx::getStreamReader() {
    std::shared_ptr<Vesk3InputStream> self = weak_from_this().lock();
    // A buffer that no shared_ptr owns (one on the stack) is lent without ownership.
    if (!self) self = std::shared_ptr<Vesk3InputStream>(std::shared_ptr<void>(), this);
    return std::make_shared<Vesk3Reader>(std::move(self));
}

int64_t Vesk3PacketBufferRx::readData(uint8_t* destination, int64_t length) {
    if (length <= 0 || mPtrR >= mData.size()) return 0;
    const std::size_t count = std::min(static_cast<std::size_t>(length), mData.size() - mPtrR);
    std::memcpy(destination, mData.data() + mPtrR, count);
    mPtrR += count;
    return static_cast<int64_t>(count);
}

}  // namespace nuvela
