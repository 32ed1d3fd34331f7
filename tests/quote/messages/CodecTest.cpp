// Base64 in both alphabets, the trade-password scrambler and the reply tokenizer.
#include "quote/messages/Base64Codec.h"
#include "quote/messages/CharInputStreamForString.h"
#include "quote/messages/CharInputStreamReader.h"
#include "quote/messages/Cl_Encrypt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace nuvela {
namespace {

std::string text(const std::optional<Base64Codec::Data>& data) {
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
}

struct Rfc4648Vector {
    std::string clear;
    std::string standard;  // padded
};

// RFC 4648 section 10, plus bytes that use the two characters the alphabets differ in.
const Rfc4648Vector kVectors[] = {
    {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}, {"\xFF\xFE\xFD", "//79"},
};

std::string webSafe(std::string s) {
    for (char& c : s) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return s;
}

std::string unpadded(std::string s) { return s.substr(0, s.find('=')); }

TEST(Base64CodecTest, Rfc4648VectorsInBothAlphabets) {
    for (const auto& v : kVectors) {
        SCOPED_TRACE(v.standard);
        EXPECT_EQ(Base64Codec::stringByEncodingBytes(v.clear.data(), v.clear.size()), v.standard);
        EXPECT_EQ(text(Base64Codec::decodeString(v.standard)), v.clear);
        EXPECT_EQ(Base64Codec::stringByWebSafeEncodingBytes(v.clear.data(), v.clear.size(), true), webSafe(v.standard));
        EXPECT_EQ(Base64Codec::stringByWebSafeEncodingBytes(v.clear.data(), v.clear.size(), false),
                  unpadded(webSafe(v.standard)));
        EXPECT_EQ(text(Base64Codec::webSafeDecodeString(webSafe(v.standard))), v.clear);
        EXPECT_EQ(text(Base64Codec::webSafeDecodeString(unpadded(webSafe(v.standard)))), v.clear);
    }
}

TEST(Base64CodecTest, EmptyInputGivesNoResult) {
    EXPECT_FALSE(Base64Codec::encodeBytes("", 0));
    EXPECT_FALSE(Base64Codec::webSafeEncodeData({}, false));
    EXPECT_FALSE(Base64Codec::decodeString(""));
    EXPECT_FALSE(Base64Codec::decodeString(" \n\t"));  // white space only decodes to nothing
}

struct DecodeCase {
    std::string input;
    bool webSafe;
    std::optional<std::string> expected;  // none: the decode fails
};

TEST(Base64CodecTest, DecodeRules) {
    using namespace std::string_literals;
    const DecodeCase cases[] = {
        {"Zm8", false, std::nullopt},            // padding required and missing
        {"Zm8", true, "fo"},                     // padding optional
        {"Zm9vY", true, std::nullopt},           // a group of one character
        {"Zg=", false, std::nullopt},            // one "=" after two characters
        {"Zg= =", false, "f"},                   // white space between the two "="
        {"Zm9v\r\n Ym\tFy", false, "foobar"},    // white space anywhere is skipped
        {"Zm9v\xA0Yg==\xFF", false, "foob"},     // so are 0xA0 and 0xFF
        {"Zg==a", false, std::nullopt},          // a letter after the padding
        {"Zg== \n", false, "f"},                 // white space after it is fine
        {"Zm9v=", false, std::nullopt},          // "=" after a full group
        {"Z===", false, std::nullopt},           // "=" after one character
        {"Zm8==", false, std::nullopt},          // a second "=" after three characters
        {"Zh==", false, std::nullopt},           // leftover bits not zero
        {"Zm9=", false, std::nullopt},           // leftover bits not zero
        {"Zm9v*Yg==", false, std::nullopt},      // outside the alphabet
        {"-_8=", false, std::nullopt},           // URL-safe characters in the standard alphabet
        {"+/8=", true, std::nullopt},            // and the other way round
        {"Zg==\0Zm9v"s, false, "f"},             // a zero byte ends the input
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto* bytes = c.input.data();
        const auto decoded = c.webSafe ? Base64Codec::webSafeDecodeBytes(bytes, c.input.size())
                                       : Base64Codec::decodeBytes(bytes, c.input.size());
        if (c.expected)
            EXPECT_EQ(text(decoded), *c.expected);
        else
            EXPECT_FALSE(decoded) << text(decoded);
    }
}

TEST(Base64CodecTest, DecodeStringTakesTheTextAsAscii) {
    EXPECT_FALSE(Base64Codec::decodeString("Zg==\xC2\xA0"));  // a no-break space in UTF-8 is not ASCII
    EXPECT_EQ(text(Base64Codec::decodeBytes("Zg==\xA0", 5)), "f");  // as a raw byte it is skipped
}

TEST(Base64CodecTest, EncodedLengths) {
    EXPECT_EQ(Base64Codec::encodedLength(2, true), 4u);
    EXPECT_EQ(Base64Codec::encodedLength(2, false), 3u);
    EXPECT_EQ(Base64Codec::encodedLength(4, false), 6u);
    const Base64Codec::Data many(1000, 0xAB);
    const auto encoded = Base64Codec::encodeData(many);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->size(), 1336u);  // no line breaks
    EXPECT_EQ(Base64Codec::decodeData(*encoded), many);
}

TEST(Cl_EncryptTest, FixedStartKeyMatchesTheFormula) {
    // Computed by hand from b = (c ^ (k >> 8)) & 0xFF, k = (b + k) * m + a mod 2^32.
    EXPECT_EQ(Cl_Encrypt::encrypt("A1", 123456, 123456 + 333333, 31877), "163136");
    EXPECT_EQ(Cl_Encrypt::encrypt("trade2024", 500000, 833333, 31877), "213085163143254156041199001");
    // Only the low byte of a unit takes part: U+4E2D scrambles like "-" (0x2D).
    EXPECT_EQ(Cl_Encrypt::encrypt("\xE4\xB8\xAD", 500000, 833333, 31877), Cl_Encrypt::encrypt("-", 500000, 833333, 31877));
    EXPECT_EQ(Cl_Encrypt::encrypt("", 500000, 833333, 31877), "");
}

TEST(Cl_EncryptTest, StartKeyIsSixDigits) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 100000}, {99999, 199999}, {100000, 100000}, {999998, 999998}, {999999, 100000}, {4294967295u, 971589}};
    for (const auto& [random, key] : cases) EXPECT_EQ(Cl_Encrypt::startKeyFromRandom(random), key) << random;
}

TEST(Cl_EncryptTest, ScrambledTextCarriesItsStartKey) {
    std::set<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        const std::string out = Cl_Encrypt::cl_encrypt("pw123");
        ASSERT_EQ(out.size(), 6u + 3u * 5u);
        const auto key = static_cast<uint32_t>(std::stoul(out.substr(0, 6)));
        EXPECT_GE(key, 100000u);
        EXPECT_LE(key, 999998u);
        EXPECT_EQ(out.substr(6), Cl_Encrypt::encrypt("pw123", key, key + 333333, 31877));
        keys.insert(out.substr(0, 6));
    }
    EXPECT_GT(keys.size(), 1u);  // a fresh key each time
    EXPECT_EQ(Cl_Encrypt::cl_encrypt("").size(), 6u);
}

TEST(Cl_EncryptTest, DigitHelpers) {
    EXPECT_EQ(Cl_Encrypt::cl_intToStr(7, 3), "007");
    EXPECT_EQ(Cl_Encrypt::cl_intToStr(1234, 3), "1234");
    EXPECT_EQ(Cl_Encrypt::cl_charToByteStr("A\n\xE4\xB8\xAD"), "06501020013");
}

CharInputStreamReader readerOver(const std::string& text) {
    return CharInputStreamReader(std::make_unique<CharInputStreamForString>(text));
}

TEST(CharInputStreamReaderTest, CutsCellsAndRows) {
    auto reader = readerOver("12;abc|");
    EXPECT_EQ(reader.readStringUtilOneCharInCString(";|"), "12");
    EXPECT_EQ(reader.readChar(), ';');
    EXPECT_EQ(reader.readStringUtilOneCharInCString(";|"), "abc");
    EXPECT_EQ(reader.readChar(), '|');
    EXPECT_TRUE(reader.isEOF());
    EXPECT_EQ(reader.readChar(), 0);  // stays at the end
    EXPECT_EQ(reader.readStringUtilChar('x'), "");
}

TEST(CharInputStreamReaderTest, TextBeyondAsciiAndOnlyAsciiDelimiters) {
    auto reader = readerOver("\xE4\xB8\xAD\xE6\x96\x87;x");  // two CJK characters
    // A delimiter byte above 0x7F never matches: the first byte of the encoded text is no stop.
    EXPECT_EQ(reader.readStringUtilOneCharInCString("\xE4;"), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(reader.getChar(), ';');
    auto spaced = readerOver(" \t\r\n  7 ");
    spaced.skipSpace();
    EXPECT_EQ(spaced.readInteger(), 7);
    EXPECT_EQ(spaced.getChar(), ' ');
}

struct NumberCase {
    std::string input;
    bool asDouble;
    double value;
    std::string left;  // what the next text read gives
};

TEST(CharInputStreamReaderTest, MalformedNumbersNeverThrow) {
    const double inf = std::numeric_limits<double>::infinity();
    const NumberCase cases[] = {
        {"-12-3", false, -12, "-3"},
        {"+42x", false, 42, "x"},
        {"-", false, 0, ""},
        {"--5", false, 0, "-5"},
        {"abc", false, 0, "abc"},
        {"", false, 0, ""},
        {"99999999999", false, 2147483647, ""},
        {"-99999999999", false, -2147483648.0, ""},
        {"1.5.2", true, 1.5, ".2"},
        {".", true, 0, ""},
        {"-.5;", true, -0.5, ";"},
        {"+", true, 0, ""},
        {"7.", true, 7, ""},
        {std::string(400, '9'), true, inf, ""},
        {"0." + std::string(400, '0') + "1", true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 20));
        auto reader = readerOver(c.input);
        if (c.asDouble)
            EXPECT_EQ(reader.readDouble(), c.value);
        else
            EXPECT_EQ(reader.readInteger(), static_cast<int32_t>(c.value));
        EXPECT_EQ(reader.readStringUtilChar(0), c.left);
    }
}

TEST(CharInputStreamForStringTest, ReadsUnitsUntilClosed) {
    CharInputStreamForString stream("a\xF0\x9F\x98\x80");  // a letter and one astral character
    EXPECT_EQ(stream.read(), 'a');
    EXPECT_EQ(stream.read(), 0xD83D);  // the surrogate pair, unit by unit
    stream.close();
    EXPECT_EQ(stream.read(), 0);
}

}  // namespace
}  // namespace nuvela
