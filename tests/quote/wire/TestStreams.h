#pragma once
// Streams for the wire tests: an input that hands out its bytes in chosen chunk sizes and
// counts close() calls, and an output that records every writeData() call.
#include "quote/wire/Vesk3InputStream.h"
#include "quote/wire/Vesk3OutputStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nuvela::test {

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Call i delivers at most chunks[i] bytes (the last size repeats; 0 means "nothing this
// call", as a stream that has run dry answers). An empty chunk list delivers all at once.
class ChunkedInputStream final : public Vesk3InputStream {
public:
    explicit ChunkedInputStream(Bytes data, std::vector<std::size_t> chunks = {})
        : mData(std::move(data)), mChunks(std::move(chunks)) {}

    int64_t readData(uint8_t* destination, int64_t length) override {
        ++mCalls;
        std::size_t count = std::min(static_cast<std::size_t>(length), mData.size() - mPos);
        if (!mChunks.empty()) count = std::min(count, mChunks[std::min(mCall++, mChunks.size() - 1)]);
        if (count > 0) std::memcpy(destination, mData.data() + mPos, count);
        mPos += count;
        return static_cast<int64_t>(count);
    }
    void close() override { ++mCloses; }

    std::size_t remaining() const { return mData.size() - mPos; }
    int closes() const { return mCloses; }
    int calls() const { return mCalls; }

private:
    Bytes mData;
    std::vector<std::size_t> mChunks;
    std::size_t mCall = 0;
    std::size_t mPos = 0;
    int mCalls = 0;
    int mCloses = 0;
};

class RecordingOutputStream final : public Vesk3OutputStream {
public:
    void writeData(const uint8_t* source, int64_t length) override {
        mWrites.emplace_back(source, source + length);
    }
    void flush() override { ++mFlushes; }
    void close() override { ++mCloses; }

    Bytes all() const {
        Bytes bytes;
        for (const auto& write : mWrites) bytes.insert(bytes.end(), write.begin(), write.end());
        return bytes;
    }
    const std::vector<Bytes>& writes() const { return mWrites; }
    int flushes() const { return mFlushes; }
    int closes() const { return mCloses; }

private:
    std::vector<Bytes> mWrites;
    int mFlushes = 0;
    int mCloses = 0;
};

// A frame: the 13-byte header (body length, package type, opcode) and the body bytes. The
// length field is written as given, so tests can announce lengths the bytes do not match.
inline Bytes frameBytes(uint32_t bodyLength, uint16_t opCode, const Bytes& fields, uint8_t packageType = 0) {
    Bytes frame = {static_cast<uint8_t>(bodyLength), static_cast<uint8_t>(bodyLength >> 8),
                   static_cast<uint8_t>(bodyLength >> 16), static_cast<uint8_t>(bodyLength >> 24),
                   packageType, 0, 0, 0, 0, 0,
                   static_cast<uint8_t>(opCode), static_cast<uint8_t>(opCode >> 8), 0};
    frame.insert(frame.end(), fields.begin(), fields.end());
    return frame;
}

inline Bytes frameBytes(uint16_t opCode, const Bytes& fields) {
    return frameBytes(static_cast<uint32_t>(fields.size() + 3), opCode, fields);
}

}  // namespace nuvela::test
