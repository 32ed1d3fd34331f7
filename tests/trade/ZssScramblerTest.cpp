// The Zss line scrambling: a six-digit start key, then three digits per character. The
// inverse below is written from the scrambling formula, independently of the code: with
// k starting at the key and m = key + 333333, each scrambled byte b gives back the
// character (b xor (k >> 8)) & 0xFF, and k becomes (b + k) * m + 31877 modulo 2^32.
#include "TradeTestRequests.h"
#include "quote/messages/Cl_Encrypt.h"
#include "trade/ImplTradeClientForZssCodec.h"
#include "trade/TradeBrokerType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace nuvela {
namespace {

// Latin-1 characters back to UTF-8.
std::string latin1ToUtf8(const std::vector<uint32_t>& codes) {
    std::string text;
    for (const uint32_t c : codes) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::string unscramble(uint32_t key, const std::string& digits) {
    uint32_t k = key;
    const uint32_t m = key + 333333u;
    std::vector<uint32_t> codes;
    for (std::size_t at = 0; at + 3 <= digits.size(); at += 3) {
        const uint32_t b = static_cast<uint32_t>(std::stoul(digits.substr(at, 3)));
        codes.push_back((b ^ (k >> 8)) & 0xFFu);
        k = (b + k) * m + 31877u;
    }
    return latin1ToUtf8(codes);
}

// A whole scrambled line: the key in its first six digits.
std::string unscrambleLine(const std::string& line) {
    return unscramble(static_cast<uint32_t>(std::stoul(line.substr(0, 6))), line.substr(6));
}

// Param texts of the scrambled types, as the codec makes them.
std::vector<std::string> scrambledParams() {
    std::vector<std::string> params;
    for (const char* type : {"zss2", "zss3", "zss4"}) {
        auto codec = TradeBrokerType::newCodec(type);
        codec->setAccount(test::tradeAccount());
        codec->setTradeState({type, "8001"});
        for (const char* operation : {"login", "order", "cancel", "money", "code"})
            params.push_back(codec->codeContext(*test::makeOperation(operation)).param());
    }
    params.push_back("");
    params.push_back("0|2|Zoë|ÿ|");  // characters up to U+00FF survive
    return params;
}

TEST(ZssScrambler, FixedStartKeysUnscrambleToTheParam) {
    for (const uint32_t key : {100000u, 123456u, 765432u, 999998u}) {
        for (const std::string& param : scrambledParams()) {
            const std::string digits = Cl_Encrypt::encrypt(param, key, key + Cl_Encrypt::kMultKeyOffset,
                                                           Cl_Encrypt::kAddKey);
            EXPECT_EQ(unscramble(key, digits), param) << "key " << key;
        }
    }
}

TEST(ZssScrambler, LinesAreDigitsAndUnscrambleToTheParam) {
    for (const std::string& param : scrambledParams()) {
        const std::optional<std::string> line = ImplTradeClientForZssCodec::enCodeString(param);
        ASSERT_TRUE(line) << param;
        EXPECT_TRUE(std::all_of(line->begin(), line->end(), [](unsigned char c) { return std::isdigit(c); }));
        const std::size_t units = param == "0|2|Zoë|ÿ|" ? param.size() - 2 : param.size();
        EXPECT_EQ(line->size(), 6 + 3 * units);
        const uint32_t key = static_cast<uint32_t>(std::stoul(line->substr(0, 6)));
        EXPECT_GE(key, 100000u);
        EXPECT_LE(key, 999998u);
        EXPECT_EQ(unscrambleLine(*line), param);
    }
}

TEST(ZssScrambler, TheSameLineScramblesDifferentlyEachTime) {
    const std::string param = "11|8001|pw1|";
    std::set<std::string> lines;
    for (int i = 0; i < 8; ++i) lines.insert(*ImplTradeClientForZssCodec::enCodeString(param));
    EXPECT_GT(lines.size(), 1u);
}

TEST(ZssScrambler, RefusesCharactersAboveLatin1) {
    for (const char* param : {"0|2|张三|pw1|", "0|2|8001|pwĀ|", "14|8001|€", "0|2|\xF0\x9F\x98\x80|"})
        EXPECT_EQ(ImplTradeClientForZssCodec::enCodeString(param), std::nullopt) << param;
    EXPECT_EQ(ImplTradeClientForZssCodec::enCodeString("0|2|\xFF|"), std::nullopt) << "bytes that are not UTF-8";
}

TEST(ZssScrambler, OnlyTheNumberedTypesScramble) {
    for (const char* type : {"zss2", "zss3", "zss4"}) EXPECT_TRUE(ImplTradeClientForZssCodec::scramblesLines(type));
    for (const char* type : {"zss", "ZSS2", "jsd", ""}) EXPECT_FALSE(ImplTradeClientForZssCodec::scramblesLines(type));
}

}  // namespace
}  // namespace nuvela
