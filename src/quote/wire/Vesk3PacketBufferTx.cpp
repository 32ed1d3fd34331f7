#include "quote/wire/Vesk3PacketBuffer.h"

namespace nuvela {

namespace {

constexpr std::size_t kInitialSendCapacity = 100;

}  // namespace

Vesk3PacketBufferTx::Vesk3PacketBufferTx() { mData.reserve(kInitialSendCapacity); }

void Vesk3PacketBufferTx::reset() { mData.clear(); }

void Vesk3PacketBufferTx::writeStream(Vesk3OutputStream& stream) {
    // The body length is computed here and only here; whatever the request wrote in its
    // place is replaced. Anything up to the prefix size is no frame and goes out unchanged.
    if (mData.size() > kFramePrefixSize) {
        const auto bodyLength = static_cast<uint32_t>(mData.size() - kFramePrefixSize);
        for (std::size_t i = 0; i < 4; ++i) mData[i] = static_cast<uint8_t>(bodyLength >> (8 * i));
    }
    writeStream2(stream);
}

void Vesk3PacketBufferTx::writeStream2(Vesk3OutputStream& stream) {
    stream.writeData(mData.data(), static_cast<int64_t>(mData.size()));
}

std::shared_ptr<Vesk3Writer> Vesk3PacketBufferTx::getStreamWriter() {
    std::shared_ptr<Vesk3OutputStream> self = weak_from_this().lock();
    // A buffer that no shared_ptr owns (one on the stack) is lent without ownership.
    if (!self) self = std::shared_ptr<Vesk3OutputStream>(std::shared_ptr<void>(), this);
    return std::make_shared<Vesk3Writer>(std::move(self));
}

void Vesk3PacketBufferTx::writeData(const uint8_t* source, int64_t length) {
    if (length > 0) mData.insert(mData.end(), source, source + length);
}

}  // namespace nuvela
