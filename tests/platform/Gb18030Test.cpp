#include "platform/Gb18030.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nuvela {
namespace {

struct RoundTrip {
    const char* name;
    std::string utf8;
    std::string gb;
};

const std::vector<RoundTrip>& roundTrips() {
    static const std::vector<RoundTrip> cases = {
        {"Empty", "", ""},
        {"Ascii", "IF2406 abc", "IF2406 abc"},
        {"TwoByteChinese", "中文行情", "\xD6\xD0\xCE\xC4\xD0\xD0\xC7\xE9"},
        {"TwoByteLatinInGbk", "\xC3\xA9", "\xA8\xA6"},                        // U+00E9
        {"FourByteBmp", "\xC3\x85", "\x81\x30\x87\x33"},                      // U+00C5
        {"FourByteFirst", "\xC2\x80", "\x81\x30\x81\x30"},                    // U+0080
        {"FourByteSupplementary", "\xF0\xA0\x80\x80", "\x95\x32\x82\x36"},    // U+20000
        {"LastCodePoint", "\xF4\x8F\xBF\xBF", "\xE3\x32\x9A\x35"},            // U+10FFFF
        {"Mixed", "a中\xF0\xA0\x80\x80z", "a\xD6\xD0\x95\x32\x82\x36z"},
    };
    return cases;
}

class Gb18030RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Gb18030RoundTripTest, ConvertsBothWays) {
    const auto& c = GetParam();
    EXPECT_EQ(utf8ToGb18030(c.utf8), std::optional<std::string>(c.gb));
    EXPECT_EQ(gb18030ToUtf8(c.gb), std::optional<std::string>(c.utf8));
}

INSTANTIATE_TEST_SUITE_P(Cases, Gb18030RoundTripTest, ::testing::ValuesIn(roundTrips()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Gb18030Test, LongTextGrowsTheOutputBuffer) {
    std::string utf8, gb;
    for (int i = 0; i < 5000; ++i) {
        utf8 += "\xF0\xA0\x80\x80中a";  // UTF-8 grows past twice the GB size
        gb += "\x95\x32\x82\x36\xD6\xD0" "a";
    }
    EXPECT_EQ(gb18030ToUtf8(gb), utf8);
    EXPECT_EQ(utf8ToGb18030(utf8), gb);
}

struct BadInput {
    const char* name;
    std::string bytes;
};

class Gb18030InvalidTest : public ::testing::TestWithParam<BadInput> {};

// Bad input gives no text at all, and the next conversion on the same thread is unharmed.
TEST_P(Gb18030InvalidTest, GivesNothingAndLeavesNextConversionIntact) {
    EXPECT_EQ(gb18030ToUtf8(GetParam().bytes), std::nullopt);
    EXPECT_EQ(gb18030ToUtf8("\xD6\xD0"), std::optional<std::string>("中"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Gb18030InvalidTest,
    ::testing::Values(BadInput{"LoneHighByte", "ab\xFF"}, BadInput{"Lone80", std::string("\x80")},
                      BadInput{"BadTrailByte", "\xD6\x7F"}, BadInput{"CutTwoByte", "a\xD6"},
                      BadInput{"CutFourByteAfterTwo", "\x81\x30"},
                      BadInput{"CutFourByteAfterThree", "\x81\x30\x87"},
                      BadInput{"BadFourByteThird", "\x81\x30\x20\x33"},
                      BadInput{"InvalidInTheMiddle", "中文\xFF行情"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf8Case {
    const char* name;
    std::string text;
    bool valid;
};

class Utf8ValidityTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ValidityTest, ValidatesAndEncodesOnlyValidText) {
    const auto& c = GetParam();
    EXPECT_EQ(isValidUtf8(c.text), c.valid);
    EXPECT_EQ(utf8ToGb18030(c.text).has_value(), c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ValidityTest,
    ::testing::Values(Utf8Case{"Ascii", "abc", true}, Utf8Case{"Chinese", "行情", true},
                      Utf8Case{"FourByte", "\xF0\xA0\x80\x80", true},
                      Utf8Case{"CutTwoByte", "a\xC3", false}, Utf8Case{"CutFourByte", "\xF0\xA0\x80", false},
                      Utf8Case{"LoneContinuation", "\x80", false},
                      Utf8Case{"Overlong", "\xC0\xAF", false},
                      Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", false},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                      Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", false},
                      Utf8Case{"FiveByteLead", "\xF8\x88\x80\x80\x80", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each thread has its own descriptors: interleaved good and bad conversions on several
// threads never disturb one another.
TEST(Gb18030Test, ConvertsOnManyThreadsAtOnce) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                for (const auto& c : roundTrips())
                    if (gb18030ToUtf8(c.gb) != c.utf8 || utf8ToGb18030(c.utf8) != c.gb) ++wrong;
                if (gb18030ToUtf8("\x81\x30\x87") || utf8ToGb18030("\xED\xA0\x80")) ++wrong;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace nuvela
