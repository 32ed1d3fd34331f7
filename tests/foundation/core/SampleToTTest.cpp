/*
 * Converts sample strings and compares the whole result, then walks the converter's map entry by
 * entry against the size of the generated table and the ranges its characters must lie in.
 */
#include "foundation/SampleToT.h"
#include "foundation/SampleToTTable.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

struct ConversionCase {
    const char* simplified;
    const char* traditional;
};

TEST(SampleToTTest, ConvertsCharacterByCharacter) {
    const SampleToT converter;
    const ConversionCase cases[] = {
        {"中国", "中國"},
        {"简体中文", "簡體中文"},
        {"黄金期货", "黃金期貨"},
        {"螺纹钢", "螺紋鋼"},
        {"沪深300指数", "滬深300指數"},
        {"万", "萬"},  // also a traditional form itself, yet converted
        {"abc 123", "abc 123"},
        {"\U0001F600", "\U0001F600"},
        {"", ""},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(converter.sampleToTraditional(c.simplified), c.traditional) << c.simplified;
    }
}

TEST(SampleToTTest, DictionaryHoldsEveryGeneratedPair) {
    const SampleToT converter;
    // A table generated empty or cut short would still match its own count below and leave the
    // loop little to check, hence this floor.
    ASSERT_GT(SampleToTTable::kCount, 2500u);
    EXPECT_EQ(converter.wordsDic().size(), SampleToTTable::kCount);  // no character twice
    for (const auto& [simple, traditional] : converter.wordsDic()) {
        EXPECT_TRUE(simple >= 0x4E00 && simple <= 0x9FA5) << std::hex << int(simple);
        EXPECT_NE(simple, traditional);
        // A value in the surrogate range is no character by itself.
        EXPECT_FALSE(traditional >= 0xD800 && traditional <= 0xDFFF);
    }
}

}  // namespace
}  // namespace nuvela
