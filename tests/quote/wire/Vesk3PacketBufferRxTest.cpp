// The receive buffer: one frame from a stream however the stream splits it, the failure
// statuses, the frame cap, capacity reuse, and the text-line reader.
#include "TestStreams.h"
#include "platform/Timing.h"
#include "quote/wire/Vesk3PacketBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using test::Bytes;
using test::ChunkedInputStream;
using test::frameBytes;

// Nine field bytes that read as the dword 0x12345678, the dword 0xDDCCBBAA and the byte 1. With
// the 13-byte header they make a frame of 22 bytes whose announced body is 12, since the body
// count starts after the 10-byte prefix and takes in the last 3 header bytes.
const Bytes kFields = {0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB, 0xCC, 0xDD, 0x01};
// The empty list delivers without splitting. Sizes 10 and 13 end a chunk right after the prefix
// and right after the header, and 4, 6, 1, 100 ends chunks after the length, after the prefix and
// between the two opcode bytes.
const std::vector<std::vector<std::size_t>> kChunkings = {{}, {1}, {2}, {3}, {7}, {10}, {13}, {4, 6, 1, 100}};

std::string nameOf(const std::vector<std::size_t>& chunks) {
    std::string name = "chunks";
    for (auto size : chunks) name += " " + std::to_string(size);
    return chunks.empty() ? "whole" : name;
}

TEST(Vesk3PacketBufferRx, ReadsOneFrameHoweverTheStreamSplitsIt) {
    const Bytes frame = frameBytes(0x1234, kFields);
    for (const auto& chunks : kChunkings) {
        SCOPED_TRACE(nameOf(chunks));
        // Two bytes of a following frame are put behind this one. They must stay in the stream,
        // because the next readStream call has to find them there.
        ChunkedInputStream stream(test::concat({frame, {0xEE, 0xEE}}), chunks);
        auto rx = Vesk3PacketBuffer::rxBuffer();
        ASSERT_EQ(rx->readStream(stream), RxStatus::Frame);
        EXPECT_EQ(rx->getData(), frame);
        EXPECT_EQ(rx->length(), frame.size());
        EXPECT_EQ(rx->getOperatingCode(), 0x1234);
        EXPECT_EQ(stream.remaining(), 2u);  // nothing taken past the frame
        EXPECT_EQ(stream.closes(), 0);

        auto reader = rx->getStreamReader();  // starts at the header
        // The announced length is 9 field bytes plus the 3 header bytes that count as body, so 12.
        EXPECT_EQ(reader->readDWord(), kFields.size() + 3);
        // The 9 header bytes left after the length dword; skipping them puts the reader at the
        // first field.
        uint8_t rest[kFrameHeaderSize - 4];
        reader->_readData(rest, sizeof rest);
        EXPECT_EQ(reader->readDWord(), 0x12345678u);
        EXPECT_EQ(reader->readDWord(), 0xDDCCBBAAu);
        EXPECT_EQ(reader->readByte(), 1u);
        EXPECT_FALSE(reader->isEOF());
        // The reader ends with the held frame and does not go on into the stream, where two 0xEE
        // bytes are still waiting.
        EXPECT_EQ(reader->readByte(), 0u);
        EXPECT_TRUE(reader->isEOF());
    }
}

TEST(Vesk3PacketBufferRx, ReadsFramesBackToBackThenReportsTheEnd) {
    const Bytes first = frameBytes(120, {1, 0, 0, 0, 2, 0, 0, 0});
    const Bytes second = frameBytes(207, {9});
    for (const auto& chunks : kChunkings) {
        SCOPED_TRACE(nameOf(chunks));
        ChunkedInputStream stream(test::concat({first, second}), chunks);
        Vesk3PacketBufferRx rx;
        ASSERT_EQ(rx.readStream(stream), RxStatus::Frame);
        EXPECT_EQ(rx.getData(), first);
        EXPECT_EQ(rx.getOperatingCode(), 120);
        // The reset is needed between frames: it clears the opcode and the held bytes so that the
        // next frame starts at offset 0.
        rx.reset();
        EXPECT_EQ(rx.getOperatingCode(), 0);
        ASSERT_EQ(rx.readStream(stream), RxStatus::Frame);
        EXPECT_EQ(rx.getData(), second);
        EXPECT_EQ(rx.getOperatingCode(), 207);
        rx.reset();
        // The end of the stream between two frames is reported as Closed, and readStream itself
        // closes the stream, once.
        EXPECT_EQ(rx.readStream(stream), RxStatus::Closed);
        EXPECT_EQ(rx.length(), 0u);
        EXPECT_EQ(rx.getOperatingCode(), 0);
        EXPECT_EQ(stream.closes(), 1);
    }
}

TEST(Vesk3PacketBufferRx, HeaderOnlyFrameHasOpcodeAndNoFields) {
    // Announces a body of 3, just the opcode and the last header byte, which is the smallest body
    // that yields an opcode.
    ChunkedInputStream stream(frameBytes(3, 0x2A, {}));
    auto rx = Vesk3PacketBuffer::rxBuffer();
    ASSERT_EQ(rx->readStream(stream), RxStatus::Frame);
    EXPECT_EQ(rx->length(), kFrameHeaderSize);
    EXPECT_EQ(rx->getOperatingCode(), 0x2A);
    auto reader = rx->getStreamReader();
    uint8_t header[kFrameHeaderSize];
    EXPECT_EQ(reader->_readData(header, kFrameHeaderSize), static_cast<int64_t>(kFrameHeaderSize));
    // The whole header was delivered, so the flag is still clear; the dword read below is the
    // first to fall short.
    EXPECT_FALSE(reader->isEOF());
    EXPECT_EQ(reader->readDWord(), 0u);
    EXPECT_TRUE(reader->isEOF());
}

TEST(Vesk3PacketBufferRx, BodyShorterThanTheOpcodeGivesNoOpcode) {
    for (uint32_t body : {0u, 1u, 2u}) {
        SCOPED_TRACE(body);
        // The opcode bytes that would follow are not part of the frame.
        const Bytes header = frameBytes(body, 0x77, {});
        // Cuts the 13-byte header to the 10-byte prefix plus the announced body. For a body of 2
        // the frame does hold 77 00, yet the opcode is still 0: it is taken only when the body has
        // at least 3 bytes.
        const Bytes frame(header.begin(), header.begin() + 10 + body);
        ChunkedInputStream stream(test::concat({frame, {0x77, 0x00, 0x00}}));
        Vesk3PacketBufferRx rx;
        EXPECT_EQ(rx.readStream(stream), RxStatus::Frame);
        EXPECT_EQ(rx.length(), 10u + body);
        EXPECT_EQ(rx.getData(), frame);
        EXPECT_EQ(rx.getOperatingCode(), 0);
        // Only the three bytes added behind the frame are left, so a very short body does not make
        // the reader take a full header.
        EXPECT_EQ(stream.remaining(), 3u);
    }
}

TEST(Vesk3PacketBufferRx, StreamEndingInsideThePrefixClosesIt) {
    const Bytes frame = frameBytes(0x10, kFields);
    // Up to 9 bytes, one short of the prefix. Without the whole prefix the bytes that came are
    // dropped and the length is 0, so the result is the same as for an empty stream.
    for (std::size_t available : {0u, 1u, 5u, 9u}) {
        for (const auto& chunks : kChunkings) {
            SCOPED_TRACE(std::to_string(available) + " bytes, " + nameOf(chunks));
            ChunkedInputStream stream(Bytes(frame.begin(), frame.begin() + available), chunks);
            Vesk3PacketBufferRx rx;
            EXPECT_EQ(rx.readStream(stream), RxStatus::Closed);
            EXPECT_EQ(rx.length(), 0u);
            EXPECT_EQ(rx.getOperatingCode(), 0);
            EXPECT_EQ(stream.closes(), 1);
        }
    }
}

TEST(Vesk3PacketBufferRx, StreamEndingInsideTheBodyKeepsWhatCameAndClosesIt) {
    const Bytes frame = frameBytes(0x10, kFields);  // 22 bytes
    // The cut falls right after the prefix, after the opcode, after the header and one byte before
    // the end.
    for (std::size_t available : {10u, 12u, 13u, 21u}) {
        for (const auto& chunks : kChunkings) {
            SCOPED_TRACE(std::to_string(available) + " bytes, " + nameOf(chunks));
            ChunkedInputStream stream(Bytes(frame.begin(), frame.begin() + available), chunks);
            Vesk3PacketBufferRx rx;
            EXPECT_EQ(rx.readStream(stream), RxStatus::Truncated);
            Bytes expected(frame.size(), 0);  // announced size, the missing tail zero
            // With 12 bytes available the buffer holds those 12 and then 10 zeros. The length
            // alone therefore does not show that a frame is complete; the status must be checked.
            std::copy(frame.begin(), frame.begin() + available, expected.begin());
            EXPECT_EQ(rx.getData(), expected);
            EXPECT_EQ(rx.getOperatingCode(), 0);  // even when the opcode bytes arrived
            EXPECT_EQ(stream.closes(), 1);
        }
    }
}

TEST(Vesk3PacketBufferRx, AnnouncedBodyOverTheCapClosesWithoutGrowing) {
    Vesk3PacketBufferRx rx;
    const std::size_t capacityBefore = rx.capacity();
    // The announced body is 4294967280 bytes. As a signed 32-bit number it would be -16 and pass
    // below any cap, so the size has to be compared as unsigned, and before any memory is taken
    // for it.
    ChunkedInputStream stream(frameBytes(0xFFFFFFF0, 0x10, kFields));
    EXPECT_EQ(rx.readStream(stream), RxStatus::OverCap);
    EXPECT_EQ(rx.capacity(), capacityBefore);
    EXPECT_EQ(rx.length(), kFramePrefixSize);  // just the announcement
    EXPECT_EQ(rx.getOperatingCode(), 0);
    EXPECT_EQ(stream.closes(), 1);
    EXPECT_EQ(stream.remaining(), 3 + kFields.size());  // the body is not read
}

TEST(Vesk3PacketBufferRx, ExplicitCapAllowsExactlyTheCap) {
    struct CapCase {
        std::size_t cap;
        RxStatus status;
    };
    const Bytes frame = frameBytes(0x10, kFields);  // body of 12 bytes
    // The cap counts the body only: a cap of 12 lets this 22-byte frame through and 11 does not. A
    // cap of 0 allows no body bytes and does not mean unlimited.
    for (const auto& c : {CapCase{12, RxStatus::Frame}, CapCase{11, RxStatus::OverCap}, CapCase{0, RxStatus::OverCap}}) {
        SCOPED_TRACE(c.cap);
        ChunkedInputStream stream(frame);
        Vesk3PacketBufferRx rx;
        EXPECT_EQ(rx.readStream(stream, c.cap), c.status);
        EXPECT_EQ(stream.closes(), c.status == RxStatus::Frame ? 0 : 1);
    }
}

class Vesk3PacketBufferRxTiming : public ::testing::Test {
protected:
    // The timing is shared by the whole process. TearDown also runs after a failed assertion, so
    // the tiny caps set below do not reach later tests.
    void TearDown() override { Timing::reset(); }
};

TEST_F(Vesk3PacketBufferRxTiming, DefaultCapsComeFromTheTiming) {
    Timing timing = Timing::current();
    // 11 is 3 header bytes plus 8 field bytes: the first frame just fits, and the second, with 9
    // field bytes, is one over. The line cap of 3 does the same for ABC and ABCD.
    timing.caps.quoteFrameBody = 11;
    timing.caps.textLine = 3;
    Timing::set(timing);

    ChunkedInputStream frames(test::concat({frameBytes(0x10, Bytes(8)), frameBytes(0x10, Bytes(9))}));
    Vesk3PacketBufferRx rx;
    EXPECT_EQ(rx.readStream(frames), RxStatus::Frame);
    rx.reset();
    EXPECT_EQ(rx.readStream(frames), RxStatus::OverCap);

    ChunkedInputStream lines(test::bytesOf("ABC\nABCD\n"));
    rx.reset();
    EXPECT_EQ(rx.read(lines), RxStatus::Frame);
    rx.reset();
    EXPECT_EQ(rx.read(lines), RxStatus::LineTooLong);
}

TEST(Vesk3PacketBufferRx, GrownBufferIsReusedForFramesUpToItsSize) {
    ChunkedInputStream stream(test::concat({frameBytes(0x10, Bytes(4000, 0xAB)), frameBytes(0x11, Bytes(4000, 0xCD)),
                                            frameBytes(0x12, Bytes(100, 0xEF))}));
    Vesk3PacketBufferRx rx;
    ASSERT_EQ(rx.readStream(stream), RxStatus::Frame);
    EXPECT_GE(rx.capacity(), 4013u);
    const std::size_t grown = rx.capacity();
    // Kept only to compare addresses: equal storage shows that later frames were read in place,
    // without a new allocation.
    const uint8_t* storage = rx.getData().data();
    // The second frame is as large as the first and the third has only 113 bytes; neither may
    // change the capacity.
    for (int opCode : {0x11, 0x12}) {
        rx.reset();
        ASSERT_EQ(rx.readStream(stream), RxStatus::Frame);
        EXPECT_EQ(rx.getOperatingCode(), opCode);
        EXPECT_EQ(rx.capacity(), grown);
        EXPECT_EQ(rx.getData().data(), storage);
    }
    // The held size shrinks to the third frame although the capacity does not, so the last byte is
    // that frame's 0xEF and not a 0xCD left from the one before.
    EXPECT_EQ(rx.getData().back(), 0xEF);
}

TEST(Vesk3PacketBufferRx, ReadDataServesHeldBytesFromTheReadOffset) {
    ChunkedInputStream stream(frameBytes(0x10, {1, 2, 3}));
    Vesk3PacketBufferRx rx;
    ASSERT_EQ(rx.readStream(stream), RxStatus::Frame);
    uint8_t bytes[32] = {};
    // The frame has 16 bytes. Taking 12 leaves the last header byte and the three fields, so the
    // next call asks for 32, gets 4, and starts with the header's 0.
    EXPECT_EQ(rx.readData(bytes, 12), 12);
    EXPECT_EQ(rx.readData(bytes, 32), 4);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[3], 3);
    EXPECT_EQ(rx.readData(bytes, 32), 0);
    EXPECT_EQ(rx.readData(bytes, 0), 0);
    rx.reset();
    EXPECT_EQ(rx.readData(bytes, 32), 0);
}

TEST(Vesk3PacketBufferRx, ReaderKeepsTheBufferAlive) {
    ChunkedInputStream stream(frameBytes(0x10, {0x44, 0x33, 0x22, 0x11}));
    std::shared_ptr<Vesk3Reader> reader;
    {
        auto rx = Vesk3PacketBuffer::rxBuffer();
        ASSERT_EQ(rx->readStream(stream), RxStatus::Frame);
        // The buffer's own pointer goes away at the end of this block, so the reader has to share
        // ownership for the held bytes to be readable afterwards.
        reader = rx->getStreamReader();
    }
    uint8_t header[kFrameHeaderSize];
    reader->_readData(header, kFrameHeaderSize);
    EXPECT_EQ(reader->readDWord(), 0x11223344u);
}

TEST(Vesk3PacketBufferRx, TextLinesEndAtCrOrLf) {
    for (const auto& chunks : kChunkings) {
        SCOPED_TRACE(nameOf(chunks));
        ChunkedInputStream stream(test::bytesOf("AB\r\nCD\n"), chunks);
        Vesk3PacketBufferRx rx;
        // The carriage return ends AB and the line feed right after it ends a line of its own,
        // which is why an empty line comes between AB and CD.
        for (const std::string line : {"AB", "", "CD"}) {
            rx.reset();
            EXPECT_EQ(rx.read(stream), RxStatus::Frame);
            EXPECT_EQ(rx.getData(), test::bytesOf(line));
        }
        rx.reset();
        EXPECT_EQ(rx.read(stream), RxStatus::Closed);
        EXPECT_EQ(rx.length(), 0u);
        // At the end of input read reports Closed but leaves the stream open, unlike readStream,
        // which closes it.
        EXPECT_EQ(stream.closes(), 0);
    }
}

TEST(Vesk3PacketBufferRx, TextLineAppendsToWhatIsHeld) {
    ChunkedInputStream stream(test::bytesOf("AB\nCD\rEF"));
    Vesk3PacketBufferRx rx;
    EXPECT_EQ(rx.read(stream), RxStatus::Frame);
    // Without a reset the second line is added behind the first, and the line ends themselves are
    // not stored.
    EXPECT_EQ(rx.read(stream), RxStatus::Frame);
    EXPECT_EQ(rx.getData(), test::bytesOf("ABCD"));
    EXPECT_EQ(rx.read(stream), RxStatus::Closed);  // the last line has no end
    EXPECT_EQ(rx.getData(), test::bytesOf("ABCDEF"));
}

TEST(Vesk3PacketBufferRx, TextLineOverTheCapClosesTheStream) {
    struct LineCase {
        std::string input;
        RxStatus status;
        std::string held;
    };
    const std::vector<LineCase> cases = {
        {"ABCD\nX", RxStatus::Frame, "ABCD"},
        {"ABCDE\n", RxStatus::LineTooLong, "ABCD"},
        {"ABCDEFGHIJ", RxStatus::LineTooLong, "ABCD"},
        {"ABCD", RxStatus::Closed, "ABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        ChunkedInputStream stream(test::bytesOf(c.input));
        Vesk3PacketBufferRx rx;
        // The cap counts characters without the line end, so ABCD with its line feed fits in 4. A
        // fifth character gives LineTooLong and is not kept, while four characters with no line
        // end give Closed.
        EXPECT_EQ(rx.read(stream, 4), c.status);
        EXPECT_EQ(rx.getData(), test::bytesOf(c.held));
        EXPECT_EQ(stream.closes(), c.status == RxStatus::LineTooLong ? 1 : 0);
    }
}

}  // namespace
}  // namespace nuvela
