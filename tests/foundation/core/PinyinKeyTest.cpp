// The search key of a name: its stored first letters, and every initial a character read
// in several ways may be typed with, position by position.
#include "foundation/PinyinKey.h"

#include <gtest/gtest.h>

#include <utility>

namespace nuvela {
namespace {

TEST(PinyinKeyTest, TextIsTheStoredFirstLettersOfTheCustomaryReadings) {
    const std::pair<const char*, const char*> cases[] = {
        {"招商银行", "zsyx"},
        {"重庆啤酒", "zqpj"},
        {"长安B", "zab"},
        {"TCL中环", "tclzh"},
        {"\u5159行", "x"},  // no known reading: skipped
        {"\U0001F600重", "z"},
        {"é行", "x"},
        {"", ""},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(PinyinKey::ofName(name).text(), text) << name;
}

struct TypedCase {
    const char* name;
    const char* typed;  // lower case, as the search passes it
    bool found;
};

TEST(PinyinKeyTest, TypedInitialsMatchAnyReadingPositionByPosition) {
    const TypedCase cases[] = {
        {"招商银行", "zsyx", true},  // the customary readings, as stored
        {"招商银行", "zsyh", true},  // 行 háng, as every trader says it
        {"招商银行", "yh", true},
        {"招商银行", "h", true},
        {"招商银行", "zsh", false},    // skips 银: letters take consecutive characters
        {"招商银行", "zsyhx", false},  // longer than the name
        {"招商银行", "hsyz", false},   // another character's reading does not move
        {"招商银行", "zqyh", false},   // 招's classical readings are not a trader's
        {"重庆啤酒", "cq", true},
        {"重庆啤酒", "zqpj", true},
        {"长江电力", "cjdl", true},
        {"长江电力", "zjdl", true},
        {"西藏天路", "xctl", true},
        {"西藏天路", "xztl", true},
        {"调和油", "thy", true},
        {"调和油", "dhy", true},
        {"贵州茅台", "gzmt", true},  // a name of one reading per character, as before
        {"贵州茅台", "gzmx", false},
        {"贵州茅台", "zmt", true},
        {"重碱2505", "cj2505", true},  // letters and digits mixed
        {"重碱2505", "zj25", true},
        {"重碱2505", "j250", true},
        {"重碱2505", "cj2506", false},
        {"重碱2505", "c2505", false},
        {"长安B", "cab", true},  // a Latin letter of the name matches itself
        {"长安B", "zab", true},
        {"长安B", "zac", false},
        {"\u5159银行", "yh", true},  // skipped units take no position
        {"\U0001F600重庆", "cq", true},
        {"é长江", "cj", true},
        {"重庆长江行重庆长江行", "cqcjhzqzjx", true},  // more positions than fit inside a short string
        {"重庆长江行重庆长江行", "cqcjhzqzjxc", false},
        {"行", "", false},  // the empty text finds nothing
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(PinyinKey::ofName(c.name).contains(c.typed), c.found) << c.name << " typed " << c.typed;
    }
}

TEST(PinyinKeyTest, AKeyKnownByItsTextMatchesThatTextIgnoringCase) {
    const PinyinKey archived = PinyinKey::ofText("ZSYX");
    EXPECT_EQ(archived.text(), "ZSYX");
    EXPECT_TRUE(archived.contains("zsyx"));
    EXPECT_TRUE(archived.contains("sy"));
    EXPECT_FALSE(archived.contains("zsyh"));
    EXPECT_FALSE(PinyinKey().contains("z"));
}

}  // namespace
}  // namespace nuvela
