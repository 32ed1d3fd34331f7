/*
 * Pins down how KeyedArchive stores one JSON value under a root key and reads it back only when
 * that key is the file's single root. Failures are expected to surface as false or nullopt plus
 * one log line, not as exceptions. Tests work in their own TempDir, and those that count log lines
 * create a LogCapture just before the call under test. Binary fields travel inside the JSON as
 * Base64 text, which is checked separately at the end.
 */
#include "platform/KeyedArchive.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nuvela {
namespace {

using test::TempDir;

class LogCapture {
public:
    // The sink holds this object's address, so the capture must stay in place while installed; the
    // destructor removes the sink before lines is destroyed.
    LogCapture() {
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { clearLogSink(); }
    std::vector<std::string> lines;
};

TEST(KeyedArchiveTest, RoundTripsTheRootValueWithBinaryFields) {
    TempDir dir;
    const std::string path = dir.file("sites.dat");
    std::vector<uint8_t> blob(300);
    // The cast wraps modulo 256, so i = 37 gives 259 and stores 3. As 7 is odd, the first 256
    // elements take every byte value once.
    for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<uint8_t>(i * 7);
    const nlohmann::json value = {{"name", "上海"}, {"port", 8080}, {"blob", KeyedArchive::encodeBytes(blob)}};

    ASSERT_TRUE(KeyedArchive::write(path, "siteList", value, 0600));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that stat also reports in st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const auto read = KeyedArchive::read(path, "siteList");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, value);
    EXPECT_EQ(KeyedArchive::decodeBytes(read->at("blob").get<std::string>()), blob);
    EXPECT_EQ(nlohmann::json::parse(*readWholeFile(path)).size(), 1u) << "exactly one root key";
}

TEST(KeyedArchiveTest, TextThatIsNotUtf8IsNotWritten) {
    TempDir dir;
    LogCapture log;
    // nlohmann::json accepts these bytes when built and checks UTF-8 only when serialized, so the
    // failure arises inside write.
    EXPECT_FALSE(KeyedArchive::write(dir.file("bad.dat"), "root", nlohmann::json("\xFF\xFE")));
    // An empty directory shows that neither the target nor a temporary file is left behind.
    EXPECT_TRUE(dir.entries().empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

struct BadArchive {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file at all
};

class KeyedArchiveBadFileTest : public ::testing::TestWithParam<BadArchive> {};

// Every unreadable archive reads as absent with one log line, and stays on disk as it was.
TEST_P(KeyedArchiveBadFileTest, ReadsAsAbsentLogsOnceAndLeavesTheFile) {
    TempDir dir;
    const std::string path = dir.file("userinfo.dat");
    const auto& content = GetParam().content;
    if (content) {
        ASSERT_TRUE(writeFileAtomically(path, *content));
    }
    LogCapture log;
    EXPECT_EQ(KeyedArchive::read(path, "userInfo"), std::nullopt);
    EXPECT_EQ(log.lines.size(), 1u);
    // Comparing optionals covers the Missing case too: nullopt must equal nullopt, so the failed
    // read may not create the file.
    EXPECT_EQ(readWholeFile(path), content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyedArchiveBadFileTest,
    ::testing::Values(BadArchive{"Missing", std::nullopt}, BadArchive{"Empty", std::string()},
                      BadArchive{"WrongRoot", R"({"siteList": {"a": 1}})"},
                      BadArchive{"TwoRoots", R"({"userInfo": {}, "extra": 1})"},
                      BadArchive{"NotAnObject", R"([{"userInfo": 1}])"},
                      BadArchive{"Truncated", R"({"userInfo": {"name": "zhang", "acc)"},
                      BadArchive{"Garbage", std::string("\x00\x01\xFF binary", 10)},
                      BadArchive{"TrailingJunk", R"({"userInfo": 1} x)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Base64Case {
    std::string bytes;
    std::string text;
};

TEST(KeyedArchiveTest, Base64KnownVectors) {
    // Inputs of 0 to 6 bytes go through each padding form: one leftover byte ends in "==", two in
    // "=", none in no padding. The last vector needs its explicit length of 3 to keep the zero
    // byte, and its slashes fix the standard alphabet.
    const std::vector<Base64Case> cases = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                           {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                           {"foobar", "Zm9vYmFy"}, {std::string("\xFF\xFE\x00", 3), "//4A"}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(KeyedArchive::encodeBytes(bytes), c.text);
        EXPECT_EQ(KeyedArchive::decodeBytes(c.text), bytes) << c.text;
    }
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(KeyedArchive::decodeBytes(KeyedArchive::encodeBytes(all)), all);
}

TEST(KeyedArchiveTest, Base64RejectsMalformedText) {
    // Covers wrong lengths, excess or misplaced padding and foreign characters. "Zg==Zg==" is two
    // valid texts joined, so padding may stand only at the very end, and even a trailing newline
    // is refused.
    for (const char* text : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm9", "Zm=v", "Zm9v\n"})
        EXPECT_EQ(KeyedArchive::decodeBytes(text), std::nullopt) << text;
}

}  // namespace
}  // namespace nuvela
