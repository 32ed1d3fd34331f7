/*
 * Feeds reads from a byte vector held in memory and collects writes in another, so code written
 * against the abstract streams needs no connection.
 */
#include "quote/wire/Vesk3StreamBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace nuvela {

Vesk3InputStreamBuffer::Vesk3InputStreamBuffer(std::vector<uint8_t> data) : mData(std::move(data)) {}

int64_t Vesk3InputStreamBuffer::readData(uint8_t* destination, int64_t length) {
    if (length <= 0) return 0;
    // A request beyond the end is cut to what is left: with 10 bytes held and 8 consumed, asking
    // for 4 yields 2, and the next call returns 0, which Vesk3Reader takes as end of data.
    const std::size_t count = std::min(static_cast<std::size_t>(length), remaining());
    if (count > 0) std::memcpy(destination, mData.data() + mPtrR, count);
    mPtrR += count;
    return static_cast<int64_t>(count);
}

// Capacity only reserves room: the size starts at 0, and writes may grow past it.
Vesk3OutputStreamBuffer::Vesk3OutputStreamBuffer(std::size_t capacity) { mData.reserve(capacity); }

void Vesk3OutputStreamBuffer::writeData(const uint8_t* source, int64_t length) {
    if (length > 0) mData.insert(mData.end(), source, source + length);
}

std::shared_ptr<Vesk3InputStreamBuffer> Vesk3StreamBuffer::inputBufferWithData(std::vector<uint8_t> data) {
    return std::make_shared<Vesk3InputStreamBuffer>(std::move(data));
}

std::shared_ptr<Vesk3OutputStreamBuffer> Vesk3StreamBuffer::outputBufferWithCap(std::size_t capacity) {
    return std::make_shared<Vesk3OutputStreamBuffer>(capacity);
}

}  // namespace nuvela
