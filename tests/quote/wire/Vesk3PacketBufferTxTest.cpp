// The send buffer: a frame built with the writer goes out with its body length filled in,
// in one write; text requests go out unchanged.
#include "TestStreams.h"
#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3StreamBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace nuvela {
namespace {

using test::Bytes;

// The header every request writes: the length is left 0 for the send buffer to fill in.
void writeHeader(Vesk3Writer& writer, int packageType, int opCode) {
    // The fields are 4, 1, 1, 4, 2 and 1 bytes wide. The first four make up the 10-byte prefix and
    // the last two the 3 header bytes counted as body, so the order and widths must stay as they
    // are for the opcode to land at offset 10.
    writer.writeDWord(0);
    writer.writeByte(packageType);
    writer.writeByte(0);
    writer.writeDWord(0);
    writer.writeWord(opCode);
    writer.writeByte(0);
}

TEST(Vesk3PacketBufferTx, TimeSyncRequestIsTheKnown21Bytes) {
    auto tx = Vesk3PacketBuffer::txBuffer();
    auto writer = tx->getStreamWriter();
    writeHeader(*writer, 0, 120);
    writer->writeDWord(0);
    writer->writeDWord(0);
    auto out = Vesk3StreamBuffer::outputBufferWithCap(64);
    tx->writeStream(*out);
    // The 13 header bytes and two dwords make 21. The length is 21 - 10 = 11, or 0x0B, and the
    // opcode 120 is the 0x78 at offset 10.
    const Bytes expected = {0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x78, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(out->getData(), expected);
}

TEST(Vesk3PacketBufferTx, FrameRoundTripsThroughTheReceiveBuffer) {
    Vesk3PacketBufferTx tx;
    auto writer = tx.getStreamWriter();  // a buffer on the stack lends itself to the writer
    writeHeader(*writer, 3, 0x1FF);
    // Six characters in a field of 12; the other six bytes are zeros and still count towards the
    // length.
    writer->writeString("IF2409", 12);
    writer->write4Word(-5);
    auto out = Vesk3StreamBuffer::outputBufferWithCap(0);
    tx.writeStream(*out);

    auto in = Vesk3StreamBuffer::inputBufferWithData(out->getData());
    auto rx = Vesk3PacketBuffer::rxBuffer();
    ASSERT_EQ(rx->readStream(*in), RxStatus::Frame);
    EXPECT_EQ(rx->getOperatingCode(), 0x1FF);
    auto reader = rx->getStreamReader();
    // The whole frame less the prefix: 33 - 10 = 23.
    EXPECT_EQ(reader->readDWord(), 13u + 12u + 8u - 10u);
    EXPECT_EQ(reader->readByte(), 3u);
    // The header bytes after the length and package type: 1, 4, 2 and 1, which is 8.
    uint8_t skipped[8];
    reader->_readData(skipped, sizeof skipped);
    EXPECT_EQ(reader->readStringCountBytes(12), std::optional<std::string>("IF2409"));
    // read4Word gives an unsigned value, so it is cast back to compare with -5.
    EXPECT_EQ(static_cast<int64_t>(reader->read4Word()), -5);
    EXPECT_FALSE(reader->isEOF());
    EXPECT_EQ(in->remaining(), 0u);
}

TEST(Vesk3PacketBufferTx, LengthIsFilledInOnlyBeyondThePrefix) {
    struct LengthCase {
        std::size_t held;
        Bytes firstFour;  // after writeStream
    };
    // At 10 bytes there is a prefix but no body, and the 0xEE filling stays. From 11 bytes on, the
    // length is the held size less 10. The largest row has the body 0x10203, so three length bytes
    // differ and a wrong byte order would show.
    const std::vector<LengthCase> cases = {
        {0, {}},
        {4, {0xEE, 0xEE, 0xEE, 0xEE}},
        {10, {0xEE, 0xEE, 0xEE, 0xEE}},
        {11, {0x01, 0x00, 0x00, 0x00}},
        {21, {0x0B, 0x00, 0x00, 0x00}},
        {10 + 0x10203, {0x03, 0x02, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        Vesk3PacketBufferTx tx;
        const Bytes held(c.held, 0xEE);  // whatever a request left in the length is replaced
        tx.writeData(held.data(), static_cast<int64_t>(held.size()));
        test::RecordingOutputStream out;
        tx.writeStream(out);
        // This holds for an empty buffer too: it still makes one write, of no bytes.
        ASSERT_EQ(out.writes().size(), 1u);  // the frame goes out in one write
        const Bytes& sent = out.writes().front();
        ASSERT_EQ(sent.size(), c.held);
        EXPECT_EQ(Bytes(sent.begin(), sent.begin() + std::min<std::size_t>(4, sent.size())), c.firstFour);
        // Beyond the first four bytes nothing may change, so filling in the length must not
        // disturb the rest of the header or the fields.
        EXPECT_TRUE(std::all_of(sent.begin() + std::min<std::size_t>(4, sent.size()), sent.end(),
                                [](uint8_t b) { return b == 0xEE; }));
    }
}

TEST(Vesk3PacketBufferTx, TextRequestGoesOutUnchanged) {
    Vesk3PacketBufferTx tx;
    const Bytes line = test::bytesOf("param=ABCDEFGHIJKLMNOP\n");
    tx.writeData(line.data(), static_cast<int64_t>(line.size()));
    test::RecordingOutputStream out;
    // The line has 23 bytes, more than a prefix, so writeStream would replace its first four
    // characters with the length 13. Text therefore has to go out through writeStream2.
    tx.writeStream2(out);
    ASSERT_EQ(out.writes().size(), 1u);
    EXPECT_EQ(out.writes().front(), line);
}

TEST(Vesk3PacketBufferTx, ResetStartsTheNextFrame) {
    auto tx = Vesk3PacketBuffer::txBuffer();
    auto writer = tx->getStreamWriter();
    writeHeader(*writer, 0, 1);
    writer->writeDWord(0xFFFFFFFF);
    tx->reset();
    EXPECT_TRUE(tx->getData().empty());
    // The same writer goes on after the reset and starts again at offset 0. The result has opcode
    // 2 and length 3, with no trace of the first request's 0xFFFFFFFF.
    writeHeader(*writer, 0, 2);
    auto out = Vesk3StreamBuffer::outputBufferWithCap(16);
    tx->writeStream(*out);
    EXPECT_EQ(out->getData(), (Bytes{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}));
}

}  // namespace
}  // namespace nuvela
