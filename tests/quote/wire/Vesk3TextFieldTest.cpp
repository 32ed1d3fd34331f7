// Fixed-width text fields: zero fill, the width rule (the text plus its terminator must fit),
// GB 18030 and UTF-8 both ways, absent and undecodable texts.
#include "ReaderSources.h"
#include "TestStreams.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "quote/wire/Vesk3Writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using test::Bytes;
using test::Source;

// Selects which pair of writer and reader calls a row runs through. The rows expect the same bytes
// for Gb18030 and Gb2312, so the tables list the two together.
enum class Encoding { Gb18030, Gb2312, Utf8 };

std::string nameOf(Encoding encoding) {
    switch (encoding) {
    case Encoding::Gb18030: return "GB 18030";
    case Encoding::Gb2312: return "GB 2312";
    case Encoding::Utf8: return "UTF-8";
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new encoding is not handled.
    return "?";
}

void writeField(Vesk3Writer& writer, Encoding encoding, const std::optional<std::string>& text, int width) {
    switch (encoding) {
    case Encoding::Gb18030: writer.writeString(text, width); break;
    case Encoding::Gb2312: writer.writeGB2312String(text, width); break;
    case Encoding::Utf8: writer.writeUTF8String(text, width); break;
    }
}

// The counterpart of writeField; both have to map an encoding to the same text format or the round
// trip below would fail.
std::optional<std::string> readField(Vesk3Reader& reader, Encoding encoding, int width) {
    switch (encoding) {
    case Encoding::Gb18030: return reader.readStringCountBytes(width);
    case Encoding::Gb2312: return reader.readGB2312StringCountBytes(width);
    case Encoding::Utf8: return reader.readUTF8StringCountBytes(width);
    }
    return std::nullopt;
}

std::string repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

Bytes repeat(const Bytes& bytes, int times) {
    Bytes all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), bytes.begin(), bytes.end());
    return all;
}

// The bytes are spelled out so that the tests do not depend on the encoding of the source file.
// The character takes 3 bytes in UTF-8 and 2 in GB 18030, and the width cases rest on that
// difference.
const std::string kZhong = "\xE4\xB8\xAD";      // U+4E2D in UTF-8
const Bytes kZhongGb = {0xD6, 0xD0};             // the same in GB 18030
const Bytes kZhongUtf8 = {0xE4, 0xB8, 0xAD};
const std::string kWen = "\xE6\x96\x87";        // U+6587
const Bytes kWenGb = {0xCE, 0xC4};

struct WriteCase {
    std::string name;
    // The row runs once for each encoding listed and expects the same wire each time.
    std::vector<Encoding> encodings;
    std::optional<std::string> text;
    int width;
    Bytes wire;
};

TEST(Vesk3TextField, WriterFillsTheWidthOrWritesZeros) {
    const std::vector<Encoding> gb = {Encoding::Gb18030, Encoding::Gb2312};
    const std::vector<Encoding> all = {Encoding::Gb18030, Encoding::Gb2312, Encoding::Utf8};
    // A text fits when its encoded size plus one zero is at most the width: 10 characters need 20
    // + 1 = 21 and fit, 11 need 23 and do not. A text that does not fit is not cut; the whole
    // field becomes zeros, just as for an absent text. Two characters fit a width of 5 in GB 18030
    // even though their UTF-8 form has 6 bytes, so the size is checked after conversion.
    const std::vector<WriteCase> cases = {
        {"ASCII of width-1 characters fits with one zero", all, "ABC", 4, {'A', 'B', 'C', 0}},
        {"ASCII as wide as the field gives zeros", all, "ABCD", 4, Bytes(4, 0)},
        {"ASCII wider than the field gives zeros", all, "ABCDEFG", 4, Bytes(4, 0)},
        {"short text is zero-filled", all, "A", 5, {'A', 0, 0, 0, 0}},
        {"empty text", all, "", 3, Bytes(3, 0)},
        {"absent text", all, std::nullopt, 3, Bytes(3, 0)},
        {"zero width writes nothing", all, "A", 0, {}},
        {"text that is not UTF-8 cannot be encoded", all, std::string("A\xFF"), 4, Bytes(4, 0)},
        {"Chinese in GB 18030", gb, kZhong + kWen, 5, test::concat({kZhongGb, kWenGb, {0}})},
        {"10 Chinese characters fit a width of 21", gb, repeat(kZhong, 10), 21, test::concat({repeat(kZhongGb, 10), {0}})},
        {"11 Chinese characters do not fit a width of 21", gb, repeat(kZhong, 11), 21, Bytes(21, 0)},
        {"GB 18030 needs its own byte count, not UTF-8's", gb, repeat(kZhong, 2), 5, test::concat({repeat(kZhongGb, 2), {0}})},
        {"Chinese in UTF-8", {Encoding::Utf8}, kZhong, 4, test::concat({kZhongUtf8, {0}})},
        {"UTF-8 text as wide as the field gives zeros", {Encoding::Utf8}, kZhong, 3, Bytes(3, 0)},
    };
    for (const auto& c : cases) {
        for (Encoding encoding : c.encodings) {
            SCOPED_TRACE(c.name + " (" + nameOf(encoding) + ")");
            auto out = std::make_shared<test::RecordingOutputStream>();
            Vesk3Writer writer(out);
            writeField(writer, encoding, c.text, c.width);
            EXPECT_EQ(out->all(), c.wire);
            // A field goes out in one write at most; for a width of 0 it is left open whether
            // there is an empty write or none.
            EXPECT_LE(out->writes().size(), 1u);
        }
    }
}

struct ReadCase {
    std::string name;
    std::vector<Encoding> encodings;
    Bytes wire;
    int width;
    std::optional<std::string> text;
    // True when the wire is shorter than the width. Such a row gets no sentinel, since the extra
    // byte would be taken as part of the field.
    bool endOfData = false;
};

TEST(Vesk3TextField, ReaderDecodesUpToTheFirstZero) {
    const std::vector<Encoding> gb = {Encoding::Gb18030, Encoding::Gb2312};
    const std::vector<Encoding> all = {Encoding::Gb18030, Encoding::Gb2312, Encoding::Utf8};
    // An empty text and an absent one differ: zeros give "", while bytes that can't be decoded
    // give no value. Decoding covers only the bytes before the first zero, so A D6 00 00 leaves a
    // lone lead byte and the whole text is lost, not just its last character. The reader needs no
    // zero at the end, although the writer leaves room for one.
    const std::vector<ReadCase> cases = {
        {"text and zero fill", all, {'A', 'B', 0, 0}, 4, "AB"},
        {"text stops at the first zero", all, {'A', 0, 'C', 0}, 4, "A"},
        {"field without a zero", all, {'A', 'B', 'C', 'D'}, 4, "ABCD"},
        {"all zeros is an empty text, not an absent one", all, Bytes(4, 0), 4, ""},
        {"zero width reads nothing", all, {}, 0, ""},
        {"Chinese in GB 18030", gb, test::concat({kZhongGb, kWenGb, {0}}), 5, kZhong + kWen},
        {"10 Chinese characters in a width of 21", gb, test::concat({repeat(kZhongGb, 10), {0}}), 21, repeat(kZhong, 10)},
        {"bytes invalid in GB 18030", gb, {0xFF, 0xFF, 0, 0}, 4, std::nullopt},
        {"GB 18030 cut inside a character", gb, {'A', 0xD6, 0, 0}, 4, std::nullopt},
        {"Chinese in UTF-8", {Encoding::Utf8}, test::concat({kZhongUtf8, {0}}), 4, kZhong},
        {"GB 18030 bytes are not UTF-8", {Encoding::Utf8}, test::concat({kZhongGb, {0}}), 3, std::nullopt},
        {"short field gives what arrived", all, {'A', 'B'}, 8, "AB", true},
        {"short field cut inside a character", gb, {0xD6, 0xD0, 0xCE}, 4, std::nullopt, true},
    };
    constexpr uint8_t kSentinel = 0x5A;
    for (Source source : test::allSources()) {
        for (const auto& c : cases) {
            for (Encoding encoding : c.encodings) {
                SCOPED_TRACE(c.name + " (" + nameOf(encoding) + ", " + test::nameOf(source) + ")");
                const Bytes wire = c.endOfData ? c.wire : test::concat({c.wire, {kSentinel}});
                auto reader = test::readerOver(wire, source);
                EXPECT_EQ(readField(*reader, encoding, c.width), c.text);
                EXPECT_EQ(reader->isEOF(), c.endOfData);
                if (!c.endOfData) {
                    // The full width is used up even when the text stops early: for A 00 C 00 the
                    // next byte is the sentinel, not the C.
                    EXPECT_EQ(reader->readByte(), kSentinel);
                }
            }
        }
    }
}

TEST(Vesk3TextField, RoundTripsThroughWriterAndReader) {
    // The longest text has 28 bytes in UTF-8 and 19 in GB 18030, so each one fits a width of 32
    // with its zero. One text mixes ASCII with two-byte or three-byte characters.
    const std::vector<std::string> texts = {"", "IF2409", kZhong + "A" + kWen, repeat(kWen, 9) + "x"};
    for (Encoding encoding : {Encoding::Gb18030, Encoding::Gb2312, Encoding::Utf8}) {
        for (const auto& text : texts) {
            SCOPED_TRACE(nameOf(encoding) + ": " + text);
            auto out = Vesk3StreamBuffer::outputBufferWithCap(32);
            Vesk3Writer writer(out);
            writeField(writer, encoding, text, 32);
            // A marker behind the field. It reads back as 7 only if the writer filled, and the
            // reader took, all 32 bytes whatever the text length.
            writer.writeByte(7);
            Vesk3Reader reader(Vesk3StreamBuffer::inputBufferWithData(out->getData()));
            // The comparison is between an optional and a string, so a failed decode does not pass
            // for the empty text.
            EXPECT_EQ(readField(reader, encoding, 32), text);
            EXPECT_EQ(reader.readByte(), 7u);
            EXPECT_FALSE(reader.isEOF());
        }
    }
}

}  // namespace
}  // namespace nuvela
