// Integer and double fields: exact wire bytes in both directions, short reads, the sticky
// end flag and closed coders.
#include "ReaderSources.h"
#include "TestStreams.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using test::Bytes;
using test::Source;

constexpr uint8_t kSentinel = 0x5A;  // a byte after the field: shows the reader took exactly the field

// The cast works modulo 2^64, so -1 becomes 0xFFFFFFFFFFFFFFFF and -32768 becomes
// 0xFFFFFFFFFFFF8000. This lets signed results share the unsigned value column with all the other
// fields, with equality still exact.
uint64_t asValue(int64_t signedValue) { return static_cast<uint64_t>(signedValue); }

// One row drives both directions: the writer test expects write to produce wire, and the reader
// test expects read to turn the same wire into value. The value stands apart from what was written
// because a field may keep only part of it: writing 0x141 gives the byte 0x41, and 0x41 is what
// comes back.
struct IntCase {
    std::string name;
    std::function<void(Vesk3Writer&)> write;      // empty: a reader-only case
    Bytes wire;
    std::function<uint64_t(Vesk3Reader&)> read;   // empty: a writer-only case
    uint64_t value = 0;
};

const std::vector<IntCase>& intCases() {
    // Built on the first call and then shared by the writer and reader tests, so the rows must
    // stay independent of any one stream. The widths at the edges matter most for _writeInt and
    // readIntCountBytes: 3 bytes of 0x0102030405060708 are 08 07 06 and read back as 0x060708, 9
    // bytes of -1 are nine 0xFF because the sign continues past the eighth byte, and widths 0 and
    // 10 move no bytes and read as 0.
    static const std::vector<IntCase> cases = {
        {"write raw byte keeps low 8 bits", [](Vesk3Writer& w) { w.write(0x141); }, {0x41},
         [](Vesk3Reader& r) { return uint64_t{r.readByte()}; }, 0x41},
        {"byte max", [](Vesk3Writer& w) { w.writeByte(0xFF); }, {0xFF},
         [](Vesk3Reader& r) { return uint64_t{r.readByte()}; }, 0xFF},
        {"byte keeps low 8 bits", [](Vesk3Writer& w) { w.writeByte(0x1FE); }, {0xFE}, nullptr, 0},
        {"byte zero", [](Vesk3Writer& w) { w.writeByte(0); }, {0x00},
         [](Vesk3Reader& r) { return uint64_t{r.readByte()}; }, 0},
        {"word little-endian", [](Vesk3Writer& w) { w.writeWord(0xBEEF); }, {0xEF, 0xBE},
         [](Vesk3Reader& r) { return uint64_t{r.readWord()}; }, 0xBEEF},
        {"word of -1", [](Vesk3Writer& w) { w.writeWord(-1); }, {0xFF, 0xFF},
         [](Vesk3Reader& r) { return uint64_t{r.readWord()}; }, 0xFFFF},
        {"small int is zero-extended", nullptr, {0x00, 0x80},
         [](Vesk3Reader& r) { return uint64_t{r.readSmallInt()}; }, 0x8000},
        {"signed small int -1", nullptr, {0xFF, 0xFF},
         [](Vesk3Reader& r) { return asValue(r._readSmallInt()); }, asValue(-1)},
        {"signed small int minimum", [](Vesk3Writer& w) { w.writeWord(-32768); }, {0x00, 0x80},
         [](Vesk3Reader& r) { return asValue(r._readSmallInt()); }, asValue(-32768)},
        {"signed small int maximum", [](Vesk3Writer& w) { w.writeWord(32767); }, {0xFF, 0x7F},
         [](Vesk3Reader& r) { return asValue(r._readSmallInt()); }, 32767},
        {"dword little-endian", [](Vesk3Writer& w) { w.writeDWord(0x12345678); }, {0x78, 0x56, 0x34, 0x12},
         [](Vesk3Reader& r) { return uint64_t{r.readDWord()}; }, 0x12345678},
        {"dword max", [](Vesk3Writer& w) { w.writeDWord(0xFFFFFFFF); }, {0xFF, 0xFF, 0xFF, 0xFF},
         [](Vesk3Reader& r) { return uint64_t{r.readDWord()}; }, 0xFFFFFFFF},
        {"dword keeps low 32 bits", [](Vesk3Writer& w) { w.writeDWord(0x7'8000'0001); }, {0x01, 0x00, 0x00, 0x80},
         [](Vesk3Reader& r) { return uint64_t{r.readLongInt()}; }, 0x80000001},
        {"integer", [](Vesk3Writer& w) { w.writeInteger(-2); }, {0xFE, 0xFF, 0xFF, 0xFF},
         [](Vesk3Reader& r) { return uint64_t{r.readInteger()}; }, 0xFFFFFFFE},
        {"long word keeps low 32 bits", [](Vesk3Writer& w) { w.writeLongWord(0x1'0000'0005); }, {0x05, 0x00, 0x00, 0x00},
         [](Vesk3Reader& r) { return uint64_t{r.readLongWord()}; }, 5},
        {"long word of a negative value", [](Vesk3Writer& w) { w.writeLongWord(-1); }, {0xFF, 0xFF, 0xFF, 0xFF},
         [](Vesk3Reader& r) { return uint64_t{r.readLongWord()}; }, 0xFFFFFFFF},
        {"4-word little-endian", [](Vesk3Writer& w) { w.write4Word(0x0102030405060708); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
         [](Vesk3Reader& r) { return r.read4Word(); }, 0x0102030405060708},
        {"4-word of -1", [](Vesk3Writer& w) { w.write4Word(-1); }, Bytes(8, 0xFF),
         [](Vesk3Reader& r) { return r.read4Word(); }, std::numeric_limits<uint64_t>::max()},
        {"boolean false", [](Vesk3Writer& w) { w.writeByte(0); }, {0x00},
         [](Vesk3Reader& r) { return uint64_t{r.readBoolean()}; }, 0},
        {"boolean true for any non-zero byte", [](Vesk3Writer& w) { w.writeByte(0x80); }, {0x80},
         [](Vesk3Reader& r) { return uint64_t{r.readBoolean()}; }, 1},
        {"3-byte integer", [](Vesk3Writer& w) { w._writeInt(0x0102030405060708, 3); }, {0x08, 0x07, 0x06},
         [](Vesk3Reader& r) { return r.readIntCountBytes(3); }, 0x060708},
        {"9-byte integer continues the sign", [](Vesk3Writer& w) { w._writeInt(-1, 9); }, Bytes(9, 0xFF),
         [](Vesk3Reader& r) { return r.readIntCountBytes(9); }, std::numeric_limits<uint64_t>::max()},
        {"9-byte integer of a positive value", [](Vesk3Writer& w) { w._writeInt(0x7F, 9); },
         {0x7F, 0, 0, 0, 0, 0, 0, 0, 0}, [](Vesk3Reader& r) { return r.readIntCountBytes(9); }, 0x7F},
        {"10-byte integer writes and reads nothing", [](Vesk3Writer& w) { w._writeInt(0x1234, 10); }, {},
         [](Vesk3Reader& r) { return r.readIntCountBytes(10); }, 0},
        {"zero-byte integer writes and reads nothing", [](Vesk3Writer& w) { w._writeInt(0x1234, 0); }, {},
         [](Vesk3Reader& r) { return r.readIntCountBytes(0); }, 0},
    };
    return cases;
}

TEST(Vesk3WriterFields, WriteExactWireBytesInOneCall) {
    for (const auto& c : intCases()) {
        // The rows for the unsigned small int and for the signed -1 have no writer. Calling an
        // empty std::function would throw std::bad_function_call, so they are passed over here.
        if (!c.write) continue;
        SCOPED_TRACE(c.name);
        auto out = std::make_shared<test::RecordingOutputStream>();
        Vesk3Writer writer(out);
        c.write(writer);
        EXPECT_EQ(out->all(), c.wire);
        // A field must reach the stream as one call holding all its bytes, not one call per byte.
        // The rows with an empty wire, widths 0 and 10, must make no call at all, not even an
        // empty one.
        EXPECT_EQ(out->writes().size(), c.wire.empty() ? 0u : 1u);
    }
}

TEST(Vesk3ReaderFields, ReadValueAndConsumeExactlyTheField) {
    // Each row runs over each source with a new reader, since the end flag is never cleared and
    // would carry over from one row to the next.
    for (Source source : test::allSources()) {
        for (const auto& c : intCases()) {
            if (!c.read) continue;
            SCOPED_TRACE(c.name + " from " + test::nameOf(source));
            // For the word row the reader sees EF BE 5A: readWord gives 0xBEEF, the next byte is
            // the sentinel, and the read after that finds nothing. A reader that took too few or
            // too many bytes would miss the sentinel.
            auto reader = test::readerOver(test::concat({c.wire, {kSentinel}}), source);
            EXPECT_EQ(c.read(*reader), c.value);
            EXPECT_FALSE(reader->isEOF());
            EXPECT_EQ(reader->readByte(), kSentinel);
            // Taking the last byte there is does not set the end flag. It is set by the first read
            // that asks for more than is left, which is the one just below, and that read returns
            // the fallback 0.
            EXPECT_FALSE(reader->isEOF());
            EXPECT_EQ(reader->readByte(), 0u);
            EXPECT_TRUE(reader->isEOF());
        }
    }
}

// The values are exact in binary64, so plain equality is enough. 1.5 has the bits
// 0x3FF8000000000000 and -2.25 has 0xC002000000000000; the wire holds these bytes lowest first,
// which puts sign and exponent in the last two.
struct DoubleCase {
    double value;
    Bytes wire;
};

TEST(Vesk3DoubleField, BothWaysAsLittleEndianBinary64) {
    const std::vector<DoubleCase> cases = {
        {1.5, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {-2.25, {0, 0, 0, 0, 0, 0, 0x02, 0xC0}},
        {0.0, Bytes(8, 0)},
        {std::numeric_limits<double>::infinity(), {0, 0, 0, 0, 0, 0, 0xF0, 0x7F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto out = Vesk3StreamBuffer::outputBufferWithCap(8);
        Vesk3Writer(out).writeDouble(c.value);
        EXPECT_EQ(out->getData(), c.wire);
        // The expected bytes are read back, not the writer's output, so a byte order mistaken in
        // the same way on both sides would still show.
        for (Source source : test::allSources()) {
            auto reader = test::readerOver(c.wire, source);
            EXPECT_EQ(reader->readDouble(), c.value);
            // The eight bytes are all there is, and reading exactly to the end still leaves the
            // flag clear.
            EXPECT_FALSE(reader->isEOF());
        }
    }
}

// A field that cannot be read whole: every reader gives its documented fallback and sets
// the end flag; the bytes that did arrive are used up.
struct ShortCase {
    std::string name;
    Bytes available;
    std::function<uint64_t(Vesk3Reader&)> read;
    // The fallback as a 64-bit pattern. It is 0 for the unsigned fields and the boolean, but the
    // signed small int puts 0xFF in place of each byte that did not come: nothing gives 0xFFFF,
    // which is -1, and the single byte 05 gives 0xFF05, which is -251. A real -1 on the wire looks
    // the same, so isEOF is what tells them apart. The double goes through bit_cast, so its zero
    // is compared bit by bit.
    uint64_t value;
};

TEST(Vesk3ReaderFields, ShortReadsGiveFallbackAndSetEndFlag) {
    const std::vector<ShortCase> cases = {
        {"byte from nothing", {}, [](Vesk3Reader& r) { return uint64_t{r.readByte()}; }, 0},
        {"word from 1 byte", {0x12}, [](Vesk3Reader& r) { return uint64_t{r.readWord()}; }, 0},
        {"dword from 3 bytes", {1, 2, 3}, [](Vesk3Reader& r) { return uint64_t{r.readDWord()}; }, 0},
        {"long word from 2 bytes", {1, 2}, [](Vesk3Reader& r) { return uint64_t{r.readLongWord()}; }, 0},
        {"4-word from 7 bytes", Bytes(7, 0xFF), [](Vesk3Reader& r) { return r.read4Word(); }, 0},
        {"3-byte integer from 2 bytes", {1, 2}, [](Vesk3Reader& r) { return r.readIntCountBytes(3); }, 0},
        {"boolean from nothing", {}, [](Vesk3Reader& r) { return uint64_t{r.readBoolean()}; }, 0},
        {"double from 5 bytes", Bytes(5, 0x3F),
         [](Vesk3Reader& r) { return std::bit_cast<uint64_t>(r.readDouble()); }, std::bit_cast<uint64_t>(0.0)},
        {"signed small int from nothing", {}, [](Vesk3Reader& r) { return asValue(r._readSmallInt()); }, asValue(-1)},
        {"signed small int from one byte: high byte 0xFF", {0x05},
         [](Vesk3Reader& r) { return asValue(r._readSmallInt()); }, asValue(static_cast<int16_t>(0xFF05))},
    };
    for (Source source : test::allSources()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + " from " + test::nameOf(source));
            auto reader = test::readerOver(c.available, source);
            EXPECT_EQ(c.read(*reader), c.value);
            EXPECT_TRUE(reader->isEOF());
            Bytes nothing(1);
            // Asks for one more byte after the failed field. After a dword from 3 bytes the result
            // must be 0 and not one of those three, so a caller can't pick up the remains of a
            // broken field as the start of the next.
            EXPECT_EQ(reader->_readData(nothing.data(), 1), 0);
        }
    }
}

TEST(Vesk3ReaderFields, EndFlagStaysSetWhenTheStreamDeliversAgain) {
    // The first call finds the stream dry; later calls deliver.
    auto stream = std::make_shared<test::ChunkedInputStream>(Bytes{0x78, 0x56, 0x34, 0x12, 0x01},
                                                             std::vector<std::size_t>{0, 16});
    // The chunk list starts with 0, so the first read gets nothing although five bytes are
    // waiting.
    Vesk3Reader reader(stream);
    // Building the reader does not touch the stream, so the flag is clear until a read falls
    // short.
    EXPECT_FALSE(reader.isEOF());
    EXPECT_EQ(reader.readDWord(), 0u);
    EXPECT_TRUE(reader.isEOF());
    // The dry read used up no bytes, so this one still gets 78 56 34 12 whole and gives the right
    // value. The flag stays set all the same: it means that some read has failed, not that the
    // latest one did.
    EXPECT_EQ(reader.readDWord(), 0x12345678u);
    EXPECT_TRUE(reader.isEOF());
    EXPECT_EQ(reader.readByte(), 1u);
    EXPECT_TRUE(reader.isEOF());
}

TEST(Vesk3ReaderFields, ClosedReaderActsAsAtEndWithoutClosingTheStream) {
    auto stream = std::make_shared<test::ChunkedInputStream>(Bytes(32, 0x11));
    Vesk3Reader reader(stream);
    EXPECT_EQ(reader.readByte(), 0x11u);
    // From here on the reader has no stream to ask. Each read gives the same fallback as a read at
    // the end of data, including -1 for the signed small int and an empty, present text for the
    // string.
    reader.close();
    EXPECT_EQ(reader.readDWord(), 0u);
    EXPECT_TRUE(reader.isEOF());
    EXPECT_EQ(reader.read4Word(), 0u);
    EXPECT_EQ(reader._readSmallInt(), -1);
    EXPECT_EQ(reader.readDouble(), 0.0);
    EXPECT_EQ(reader.readStringCountBytes(4), std::optional<std::string>(""));
    EXPECT_EQ(stream->closes(), 0);
    // One of the 32 bytes was taken before close and the five reads after it took none, so 31 are
    // left. Closing the reader leaves the stream open for whoever owns it.
    EXPECT_EQ(stream->remaining(), 31u);
}

TEST(Vesk3ReaderFields, ClosedReaderOverAReceiveBufferReadsNothing) {
    auto reader = test::readerOver(Bytes(8, 0x22), Source::ReceivedFrame);
    // Eight unread bytes are still there, so the 0 and the end flag below can only come from
    // close.
    reader->close();
    EXPECT_EQ(reader->readByte(), 0u);
    EXPECT_TRUE(reader->isEOF());
}

TEST(Vesk3WriterFields, FlushIsForwardedAndCloseDropsTheStreamWithoutClosingIt) {
    auto out = std::make_shared<test::RecordingOutputStream>();
    Vesk3Writer writer(out);
    writer.writeWord(0x0102);
    writer.flush();
    EXPECT_EQ(out->flushes(), 1);
    // Later writes and flushes are dropped without an error. The stream keeps just the word
    // written before, 02 01, and its flush count stays at 1.
    writer.close();
    writer.writeDWord(7);
    writer.writeString("AB", 4);
    writer.writeDouble(1.0);
    writer.flush();
    EXPECT_EQ(out->all(), (Bytes{0x02, 0x01}));
    EXPECT_EQ(out->flushes(), 1);
    EXPECT_EQ(out->closes(), 0);
}

TEST(Vesk3WriterFields, RawBytesGoOutUnchanged) {
    // The cap of 4 is a starting size and not a limit: the five raw bytes below must all arrive.
    auto out = Vesk3StreamBuffer::outputBufferWithCap(4);
    Vesk3Writer writer(out);
    // Bytes that text handling would change or stop at: a zero, a carriage return with line feed,
    // and two values above 0x7F.
    const Bytes raw = {0x00, 0x0D, 0x0A, 0xFF, 0x80};
    writer.writeBytes(raw.data(), static_cast<int64_t>(raw.size()));
    // A length of 0 adds nothing, even with a valid pointer.
    writer.writeBytes(raw.data(), 0);
    EXPECT_EQ(out->getData(), raw);
}

}  // namespace
}  // namespace nuvela
