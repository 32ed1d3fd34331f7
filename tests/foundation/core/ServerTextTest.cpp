// Server text as it is shown: the direction controls go, every other byte stays.
#include "foundation/ServerText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvela {
namespace {

TEST(ServerTextTest, RemovesEveryDirectionControlAndNothingElse) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"附件\u202Eexe.txt", "附件exe.txt"},  // right-to-left override
        {"\u202A\u202B\u202C\u202D\u202E", ""},  // every embedding and override, and the pop
        {"a\u2066b\u2067c\u2068d\u2069e", "abcde"},  // the isolates
        {"\u2069\u2069\u202E", ""},
        // Neighbours of the ranges stay: U+2029, U+202F, U+2065 (unassigned), U+206A, U+200F.
        {"\u2029\u202F\u2065\u206A\u200F", "\u2029\u202F\u2065\u206A\u200F"},
        {"沪铜 <b>100%</b> %@", "沪铜 <b>100%</b> %@"},
        // A cut sequence at the end and bytes that are not UTF-8 are left as they came.
        {std::string("ok\xE2\x80", 4), std::string("ok\xE2\x80", 4)},
        {std::string("\xFF\xE2\x80\xAE\xFE", 5), std::string("\xFF\xFE", 2)},
        // Pieces around a control that would join into another once it is gone.
        {std::string("\xE2\x80\xE2\x80\xAE\xAE", 6), ""},
        {std::string("a\xE2\xE2\x80\xAE\x80\xAE" "b", 8), "ab"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerText::displayable(c.text), c.shown) << c.text;
        EXPECT_EQ(ServerText::displayable(std::string(c.text)), c.shown) << c.text << " (a text handed over)";
    }
}

}  // namespace
}  // namespace nuvela
