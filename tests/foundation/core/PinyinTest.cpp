#include "foundation/Pinyin.h"
#include "foundation/PinyinTable.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

struct PinyinCase {
    const char* text;
    const char* letters;
};

TEST(PinyinTest, FirstLettersOfSearchKeys) {
    const PinyinCase cases[] = {
        {"中国", "zg"},
        {"沪深300", "hs300"},
        {"螺纹钢", "lwg"},
        {"白银", "by"},
        {"黄金 AU", "hj au"},
        {"IF2406", "if2406"},
        {"ABCxyz", "abcxyz"},
        {"一", "y"},         // first code point of the table
        {"龥", "y"},         // last code point of the table
        {"\u9FA6", ""},      // just past the table: skipped
        {"Ａ股", "g"},       // full-width letter: neither ASCII nor in the table
        {"é", ""},
        {"\U0001F600铜", "t"},  // both surrogates skipped
        {"", ""},
    };
    for (const PinyinCase& c : cases) {
        EXPECT_EQ(Pinyin::chineseCharactersToPinyin(c.text), c.letters) << c.text;
    }
}

TEST(PinyinTest, CharactersWithoutAReadingAreSkipped) {
    EXPECT_EQ(pinyinFirstLetter(u'\u5159'), '\0');
    EXPECT_EQ(Pinyin::chineseCharactersToPinyin("\u5159中"), "z");
}

TEST(PinyinTest, FirstLetterOfSingleUnits) {
    EXPECT_EQ(pinyinFirstLetter(u'中'), 'z');
    EXPECT_EQ(pinyinFirstLetter(u'A'), 'A');  // lower case comes only with the whole text
    EXPECT_EQ(pinyinFirstLetter(u'7'), '7');
    EXPECT_EQ(pinyinFirstLetter(u'\u9FA6'), static_cast<char>(0xA6));
}

TEST(PinyinTest, TableHoldsOnlyInitialsThatPinyinCanStartWith) {
    ASSERT_EQ(PinyinTable::kCount, 20902u);
    std::size_t withoutReading = 0;
    for (std::size_t n = 0; n < PinyinTable::kCount; ++n) {
        const char letter = PinyinTable::kFirstLetters[n];
        if (letter == '\0') {
            ++withoutReading;
            continue;
        }
        EXPECT_TRUE(letter >= 'a' && letter <= 'z' && letter != 'i' && letter != 'u' && letter != 'v')
            << "U+" << std::hex << (0x4E00 + n) << " gives " << letter;
    }
    EXPECT_LT(withoutReading, 50u);
}

}  // namespace
}  // namespace nuvela
