/*
 * Pins down the text, number, hashing, obscuring and file helpers of APUtils, together with the
 * free number functions over value lists. Most tests compare exact inputs with exact results and
 * include the limits: the ends of the integer ranges, empty and absent text, and characters of
 * several bytes. The file tests work in TempDir folders that vanish with the test, and the one
 * that changes HOME puts it back before it ends.
 */
#include "foundation/APUtils.h"
#include "foundation/Utf16.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <cctype>

namespace nuvela {
namespace {

// The value counts units of the last decimal place, and dot says how many digits follow the point:
// 12345 with dot 2 is 123.45.
struct DotCase {
    int64_t value;
    int dot;
    const char* text;
};

TEST(APUtilsTest, GetDotStringFormatsExactIntegers) {
    // Zero is plain "0" even with dot 2; the other values show exactly dot decimals, filled up
    // with zeros, so 5 becomes 0.05. The sign needs care of its own: the whole part of -5 / 100 is
    // 0 and would lose the minus. INT64_MIN has no positive counterpart in int64_t, so its digits
    // cannot be had by negating it in that type.
    const DotCase cases[] = {
        {0, 2, "0"},         {0, 0, "0"},           {5, 2, "0.05"},      {100, 2, "1.00"},
        {-5, 2, "-0.05"},    {-50, 2, "-0.50"},     {12345, 2, "123.45"}, {7, 0, "7"},
        {-123, 2, "-1.23"},  {1, 5, "0.00001"},     {99, 2, "0.99"},      {123456789, 3, "123456.789"},
        {INT32_MIN, 2, "-21474836.48"},             {INT32_MAX, 0, "2147483647"},
        {INT64_MIN, 0, "-9223372036854775808"},     {INT64_MAX, 4, "922337203685477.5807"},
        {int64_t{1} << 53 | 1, 0, "9007199254740993"},  // beyond double precision
    };
    for (const DotCase& c : cases) {
        EXPECT_EQ(APUtils::getDotString(c.value, c.dot), c.text) << c.value << " dot " << c.dot;
    }
}

TEST(APUtilsTest, ShortNumbersDropThreeDigitsForK) {
    // Shortening starts at seven digits. The last three are cut, not rounded: 9876543210 gives
    // 9876543K, though 543210 would round up no differently only by chance of its digits.
    EXPECT_EQ(APUtils::shortNumberWithNumber(999999), "999999");
    EXPECT_EQ(APUtils::shortNumberWithNumber(1000000), "1000K");
    EXPECT_EQ(APUtils::shortNumberWithNumber(9876543210), "9876543K");
    // Negative numbers are shown as 0, without a sign.
    EXPECT_EQ(APUtils::shortNumberWithNumber(-5), "0");
    EXPECT_EQ(APUtils::shortNumberWithNumber(0), "0");
    // The largest 32-bit unsigned value; taken as a signed 32-bit number it would be -1 and come
    // out as "0".
    EXPECT_EQ(APUtils::shortNumberWithUInteger(4294967295u), "4294967K");
    EXPECT_EQ(APUtils::shortStringWithString("7654321"), "7654K");
    EXPECT_EQ(APUtils::shortStringWithString("654321"), "654321");
    // The seven characters are 21 bytes in UTF-8; cutting three characters leaves four, while
    // cutting three bytes would leave six.
    EXPECT_EQ(APUtils::shortStringWithString("一二三四五六七"), "一二三四K");  // counts characters, not bytes
}

struct MatchCase {
    const char* text;
    bool letterOrDigit, ip, integer, floating;
};

TEST(APUtilsTest, TextChecksMatchTheWholeText) {
    // An address needs four groups of at most three digits, none above 255, and leading zeros are
    // accepted. A number may have one minus, and a point needs digits on both sides. Each integer
    // here also counts as a floating number, but not the other way round.
    const MatchCase cases[] = {
        {"a", true, false, false, false},           {"ab", false, false, false, false},
        {"7", true, false, true, true},             {"-12", false, false, true, true},
        {"3.25", false, false, false, true},        {"-0.5", false, false, false, true},
        {".5", false, false, false, false},         {"1.", false, false, false, false},
        {"127.0.0.1", false, true, false, false},   {"255.255.255.255", false, true, false, false},
        {"256.1.1.1", false, false, false, false},  {"1.2.3", false, false, false, false},
        {"", false, false, false, false},           {" 1", false, false, false, false},
        {"1a", false, false, false, false},         {"1.2.3.4.5", false, false, false, false},
        {"01.001.099.0", false, true, false, false}, {"1..2.3", false, false, false, false},
        {"1.2.3.1000", false, false, false, false}, {"-", false, false, false, false},
        {"--1", false, false, false, false},
        {"Z", true, false, false, false},           {"中", false, false, false, false},
        {"12.5.", false, false, false, false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(APUtils::doesMatchRegStringExp(c.text), c.letterOrDigit);
        EXPECT_EQ(APUtils::isIpAddress(c.text), c.ip);
        EXPECT_EQ(APUtils::isIntegerNumber(c.text), c.integer);
        EXPECT_EQ(APUtils::isFloatNumber(c.text), c.floating);
        // isDigitNumber accepts what either number check accepts, so it needs no column of its
        // own.
        EXPECT_EQ(APUtils::isDigitNumber(c.text), c.integer || c.floating);
    }
}

TEST(APUtilsTest, TrimRemovesAsciiAndUnicodeBlanks) {
    EXPECT_EQ(APUtils::trim(std::string(" \t a b \r\n")), "a b");
    // The ideographic space U+3000 and the no-break space U+00A0 take three and two bytes in
    // UTF-8, so blanks must be matched as whole characters.
    EXPECT_EQ(APUtils::trim(std::string("\u3000中国\u00A0")), "中国");
    EXPECT_EQ(APUtils::trim(std::string(" \n ")), "");
    // Absent text stays absent and does not turn into empty text; isEmptyString counts both as
    // empty.
    EXPECT_EQ(APUtils::trim(std::nullopt), std::nullopt);
    EXPECT_TRUE(APUtils::isEmptyString(std::nullopt));
    EXPECT_TRUE(APUtils::isEmptyString(std::string("\u3000 \t")));
    EXPECT_FALSE(APUtils::isEmptyString(std::string(" x ")));
}

TEST(APUtilsTest, FilenameIsThePartAfterTheLastSlash) {
    EXPECT_EQ(APUtils::getFilenameFromPath("/a/b/c.dat"), "c.dat");
    EXPECT_EQ(APUtils::getFilenameFromPath("c.dat"), "c.dat");
    EXPECT_EQ(APUtils::getFilenameFromPath("/a/b/"), "");
}

TEST(APUtilsTest, NumberFunctionsOverValueLists) {
    EXPECT_EQ(numberMax({3, -7, 12, 5}), 12);
    EXPECT_EQ(numberMin({3, -7, 12, 5}), -7);
    // An empty list gives the neutral value of each search, the one that loses against every other
    // number.
    EXPECT_EQ(numberMax({}), INT64_MIN);
    EXPECT_EQ(numberMin({}), INT64_MAX);
    EXPECT_EQ(numberSum({1, 2, 3}), 6);
    EXPECT_EQ(numberSum({INT64_MAX, 1}), INT64_MIN);  // wraps
    // An empty list has to be caught before the division by its length.
    EXPECT_EQ(numberAvg({}), 0);
    // 15 / 2 is cut to 7, and below, -15 / 2 to -7, where rounding down would give -8.
    EXPECT_EQ(numberAvg({7, 8}), 7);
    EXPECT_EQ(numberAvg({-7, -8}), -7);  // toward zero
    EXPECT_EQ(numberAbs(-9), 9);
    EXPECT_EQ(numberAbs(9), 9);
}

TEST(APUtilsTest, Md5IsUpperCaseHexOfTheBytesBeforeTheFirstNul) {
    EXPECT_EQ(APUtils::convertMD5String(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(APUtils::convertMD5String("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // The explicit length 7 brings the NUL into the string; the hash still equals that of "abc".
    EXPECT_EQ(APUtils::convertMD5String(std::string("abc\0def", 7)), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(APUtils::convertMD5String("中国"), "C13DCEABCB143ACD6C9298265D618A9F");
}

TEST(APUtilsTest, MacAddressIsSixUpperCaseHexPairs) {
    const std::string mac = APUtils::getMacAddress();
    ASSERT_EQ(mac.size(), 17u) << mac;
    for (std::size_t n = 0; n < mac.size(); ++n) {
        const char c = mac[n];
        // Six pairs and five colons make 17 characters, with the colons at 2, 5, 8, 11 and 14,
        // where n % 3 is 2.
        EXPECT_TRUE(n % 3 == 2 ? c == ':' : (std::isdigit(c) || (c >= 'A' && c <= 'F'))) << mac;
    }
    EXPECT_EQ(APUtils::convertMD5String(mac).size(), 32u);
}

TEST(APUtilsTest, UuidsAreNewEachTime) {
    const std::string a = APUtils::getUUID();
    // 32 hex digits and four hyphens.
    EXPECT_EQ(a.size(), 36u);
    EXPECT_NE(a, APUtils::getUUID());
}

// --- Obscuring -------------------------------------------------------------------------

TEST(APUtilsTest, ObscuringMatchesTheKnownKeyStream) {
    // Computed independently from the algorithm: 255 mixing steps, no swap on output.
    EXPECT_EQ(APUtils::encryptWithRC4(u"admin", u"Veradinthol"), (std::u16string{0x58, 0x58, 0xF3, 0x1C, 0x00}));
    // Only the low byte of a unit is mixed: 密 is 0x5BC6 and becomes 0x5BFF, so the key byte is
    // 0x39, the same that turns 'a' (0x61) into 0x58 above. The stream depends on key and
    // position, not on the text.
    EXPECT_EQ(APUtils::encryptWithRC4(u"密码", u"Veradinthol"), (std::u16string{0x5BFF, 0x783D}));
}

TEST(APUtilsTest, ObscuringTwiceGivesTheTextBackAndKeepsHighBits) {
    std::u16string longText;
    // The units run from 0x4E00 to 0x5E61, clear of the surrogates, and the step of 7 varies the
    // low bytes.
    for (int n = 0; n < 600; ++n) longText += static_cast<char16_t>(0x4E00 + n * 7);  // past 256 units
    const std::u16string texts[] = {u"", u"a", u"user01", u"密码Ünïcode", u"\U0001F600 emoji", longText};
    for (const std::u16string& text : texts) {
        const std::u16string obscured = APUtils::encryptWithRC4(text, u"Veradinthol");
        ASSERT_EQ(obscured.size(), text.size());
        for (std::size_t n = 0; n < text.size(); ++n) {
            // A kept high byte leaves a surrogate in its own half, 0xD83D within 0xD8xx, so the
            // obscured text can still be converted to UTF-8 and back.
            EXPECT_EQ(obscured[n] & 0xFF00, text[n] & 0xFF00) << "unit " << n;
        }
        // Mixing is an exclusive or with the same stream, so a second pass with the same key
        // undoes the first.
        EXPECT_EQ(APUtils::encryptWithRC4(obscured, u"Veradinthol"), text);
    }
}

TEST(APUtilsTest, ObscuringUtf8TextRoundTripsThroughEmbeddedNul) {
    for (const std::string text : {"admin", "张三 user", "p@ss word!"}) {
        const std::string obscured = APUtils::encryptWithRC4(text, "Veradinthol");
        EXPECT_NE(obscured, text);
        EXPECT_EQ(APUtils::encryptWithRC4(obscured, "Veradinthol"), text);
    }
    // The fifth key byte equals the code of 'n', 0x6E, so the last character becomes NUL. Obscured
    // text must therefore be carried with its length, not as a C string.
    EXPECT_EQ(APUtils::encryptWithRC4("admin", "Veradinthol").back(), '\0');
    EXPECT_EQ(APUtils::encryptWithRC4("text", ""), "text");  // no key, no change
}

// --- Files -----------------------------------------------------------------------------

TEST(APUtilsTest, WipeRemovesEverythingBelowButNotLinkTargets) {
    test::TempDir data;
    test::TempDir outside;
    outside.write("keep.txt", "precious");
    data.write("a.dat", "1");
    std::filesystem::create_directories(data.file("sub/deeper"));
    data.write("sub/deeper/b.dat", "2");
    // The link itself has to go, but the wipe must not follow it into the other folder.
    std::filesystem::create_directory_symlink(outside.path(), data.file("link"));

    APUtils::removeAllFilesInDirectory(data.path());

    EXPECT_TRUE(std::filesystem::exists(data.path()));
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
    EXPECT_EQ(outside.read("keep.txt"), "precious");
}

TEST(APUtilsTest, WipeRefusesAHomeDirectoryAndALinkedDirectory) {
    test::TempDir home;
    home.write("mine.txt", "x");
    const char* oldHome = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards oldHome only
    // tells whether the variable was set.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    APUtils::removeAllFilesInDirectory(home.path());
    // The same folder spelled with a trailing slash, which a plain text comparison with HOME would
    // miss.
    APUtils::removeAllFilesInDirectory(home.path() + "/");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
    EXPECT_EQ(home.read("mine.txt"), "x");

    test::TempDir target;
    target.write("inside.txt", "y");
    test::TempDir holder;
    // Here the path handed to the wipe is itself a link, unlike the link found inside a folder in
    // the test before.
    std::filesystem::create_directory_symlink(target.path(), holder.file("data"));
    APUtils::removeAllFilesInDirectory(holder.file("data"));
    EXPECT_EQ(target.read("inside.txt"), "y");
}

TEST(APUtilsTest, CopyNeverOverwritesAndNeedsARegularSource) {
    test::TempDir dir;
    // 5 + 1 + 8 = 14 bytes; the explicit length keeps the NUL and what follows it.
    dir.write("source.dat", std::string("bytes\0with nul", 14));
    EXPECT_TRUE(APUtils::copyFileAtPath(dir.file("source.dat"), dir.file("copy.dat")));
    EXPECT_EQ(dir.read("copy.dat"), std::string("bytes\0with nul", 14));

    dir.write("other.dat", "other");
    EXPECT_FALSE(APUtils::copyFileAtPath(dir.file("other.dat"), dir.file("copy.dat")));
    EXPECT_EQ(dir.read("copy.dat"), std::string("bytes\0with nul", 14));

    EXPECT_FALSE(APUtils::copyFileAtPath(dir.file("missing.dat"), dir.file("x.dat")));
    EXPECT_FALSE(APUtils::copyFileAtPath(dir.path(), dir.file("y.dat")));
    // A refused copy leaves no empty target behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.dat")));

    // Percent escapes are decoded, so %20 becomes a space in the file name; the http address below
    // is refused.
    EXPECT_TRUE(APUtils::copyFileAtURL("file://" + dir.file("other.dat"), "file://" + dir.file("url%20copy.dat")));
    EXPECT_EQ(dir.read("url copy.dat"), "other");
    EXPECT_FALSE(APUtils::copyFileAtURL("http://host/other.dat", "file://" + dir.file("z.dat")));
}

}  // namespace
}  // namespace nuvela
