#pragma once
// Puts bytes behind a Vesk3Reader in the ways the system does: a memory stream, a received
// frame (the reader's direct path over a receive buffer) and a stream that delivers one
// byte per call (a slow socket).
#include "TestStreams.h"
#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nuvela::test {

enum class Source { MemoryStream, ReceivedFrame, OneBytePerCall };

inline const std::vector<Source>& allSources() {
    static const std::vector<Source> sources = {Source::MemoryStream, Source::ReceivedFrame, Source::OneBytePerCall};
    return sources;
}

inline std::string nameOf(Source source) {
    switch (source) {
    case Source::MemoryStream: return "memory stream";
    case Source::ReceivedFrame: return "received frame";
    case Source::OneBytePerCall: return "one byte per call";
    }
    return "?";
}

// A reader positioned at the first of `bytes`, with nothing after them.
inline std::shared_ptr<Vesk3Reader> readerOver(const Bytes& bytes, Source source) {
    switch (source) {
    case Source::MemoryStream:
        return std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData(bytes));
    case Source::OneBytePerCall:
        return std::make_shared<Vesk3Reader>(std::make_shared<ChunkedInputStream>(bytes, std::vector<std::size_t>{1}));
    case Source::ReceivedFrame: {
        auto rx = Vesk3PacketBuffer::rxBuffer();
        ChunkedInputStream wire(frameBytes(1, bytes));
        EXPECT_EQ(rx->readStream(wire), RxStatus::Frame);
        auto reader = rx->getStreamReader();
        uint8_t header[kFrameHeaderSize];
        EXPECT_EQ(reader->_readData(header, kFrameHeaderSize), static_cast<int64_t>(kFrameHeaderSize));
        return reader;
    }
    }
    return nullptr;
}

}  // namespace nuvela::test
