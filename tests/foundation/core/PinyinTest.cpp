#include "foundation/Pinyin.h"
#include "foundation/PinyinTable.h"

#include <gtest/gtest.h>

#include <string>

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

uint32_t bits(const char* letters) {
    uint32_t set = 0;
    for (const char* letter = letters; *letter != '\0'; ++letter) set |= 1u << (*letter - 'a');
    return set;
}

struct InitialsCase {
    char16_t unit;
    const char* initials;
};

TEST(PinyinTest, InitialsOfEveryCurrentReading) {
    const InitialsCase cases[] = {
        {u'行', "hx"},  // xíng, háng
        {u'重', "cz"},  // zhòng, chóng
        {u'长', "cz"},  // zhǎng, cháng
        {u'藏', "cz"},  // cáng, zàng
        {u'调', "dt"},  // diào, tiáo
        {u'乐', "ly"},  // lè, yuè
        {u'会', "hk"},  // huì, kuài
        {u'中', "z"},   // zhōng, zhòng: one initial
        {u'招', "z"},   // readings only classical texts give are left out
        {u'还', "h"},
        {u'一', "y"},   // both ends of the table
        {u'龥', "y"},
        {u'\u5159', ""},  // no known reading
        {u'\u9FA6', ""},  // past the table
        {u'A', ""},
        {u'7', ""},
    };
    for (const InitialsCase& c : cases) {
        EXPECT_EQ(pinyinInitials(c.unit), bits(c.initials)) << "U+" << std::hex << static_cast<int>(c.unit);
    }
}

TEST(PinyinTest, EveryCharacterMayBeTypedWithItsFirstLetter) {
    std::size_t several = 0;
    for (std::size_t n = 0; n < PinyinTable::kCount; ++n) {
        const auto unit = static_cast<char16_t>(PinyinTable::kFirst + n);
        const char first = PinyinTable::kFirstLetters[n];
        const uint32_t initials = pinyinInitials(unit);
        if (first == '\0') {
            EXPECT_EQ(initials, 0u) << "U+" << std::hex << static_cast<int>(unit);
            continue;
        }
        EXPECT_NE(initials & bits(std::string(1, first).c_str()), 0u) << "U+" << std::hex << static_cast<int>(unit);
        if ((initials & (initials - 1)) != 0) ++several;
    }
    // Each listed character is in order and has letters of its own; a few hundred of the
    // 20,902 have several initials (every reading ever recorded would give thousands).
    EXPECT_EQ(several, PinyinTable::kSeveralInitialsCount);
    EXPECT_GT(several, 300u);
    EXPECT_LT(several, 1000u);
    for (std::size_t i = 1; i < PinyinTable::kSeveralInitialsCount; ++i) {
        EXPECT_LT(PinyinTable::kSeveralInitials[i - 1].character, PinyinTable::kSeveralInitials[i].character) << i;
    }
}

}  // namespace
}  // namespace nuvela
