/*
 * Checks md5Hex against known digests and then compares the raw bytes of md5 with the same hex
 * text, so that both forms agree.
 */
#include "platform/Md5.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

TEST(Md5Test, KnownVectors) {
    std::string kilobyte;
    // Four passes over all 256 byte values give 1024 bytes, which spans several 64-byte MD5
    // blocks.
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 256; ++i) kilobyte += static_cast<char>(i);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
        {kilobyte, "b2ea9f7fcea831a4a63b213f41a8855b"},
    };
    for (const auto& [input, hex] : cases) {
        EXPECT_EQ(md5Hex(input), hex);
        const auto raw = md5(input);
        // The first and last bytes fix the byte order: for "abc", "90" must be raw[0] = 144.
        EXPECT_EQ(raw[0], std::stoi(hex.substr(0, 2), nullptr, 16));
        EXPECT_EQ(raw[15], std::stoi(hex.substr(30, 2), nullptr, 16));
    }
}

}  // namespace
}  // namespace nuvela
