// The order numbers the terminal knows for an account: a number seen counts from the moment
// it was seen, one of our own orders' always, however either is written; an answer gives
// every number it holds; the numbers of a trading day that is over can go; a flood past the
// cap makes every number count as known, never one taken wrongly.
#include "trade/TradeKnownOrderNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvela {
namespace {

TEST(TradeKnownOrderNumbersTest, ANumberSeenIsKnownFromThenOnAndOneOfOurOwnAlways) {
    TradeKnownOrderNumbers known;
    const auto start = known.mark();
    known.learn(" 1001\t");
    const auto afterFirst = known.mark();
    known.learn("1002");
    known.learn("1001");  // seen again: known since the first time
    known.own("2001");
    known.learn("");      // a row without a number
    const auto end = known.mark();

    struct Case {
        const char* number;
        TradeKnownOrderNumbers::Mark at;
        bool known;
    };
    const std::vector<Case> cases = {
        {"1001", start, false},     {"1001", afterFirst, true}, {"1002", afterFirst, false},
        {"1002", end, true},        {"2001", start, true},      {"\u30001001 ", end, true},
        {"1003", end, false},       {"", end, false},
    };
    for (const Case& c : cases) EXPECT_EQ(known.knownAt(c.number, c.at), c.known) << c.number << " at " << c.at;
    EXPECT_TRUE(known.owned("2001"));
    EXPECT_FALSE(known.owned("1001"));
    known.own("1001");  // an unknown order took it: no one else's from now on
    EXPECT_TRUE(known.knownAt("1001", start));

    known.clear();  // another account
    EXPECT_FALSE(known.knownAt("2001", known.mark()));
    EXPECT_EQ(known.size(), 0u);
}

TEST(TradeKnownOrderNumbersTest, AnAnswerToOneOfOurOrdersGivesEveryNumberItHolds) {
    struct Case {
        const char* answer;
        std::vector<std::string> owned;
        std::vector<std::string> notOwned;
    };
    const std::vector<Case> cases = {
        {"委托成功,委托号:1001", {"1001"}, {"100", "1"}},
        {"委托成功，合同号0042，数量3手", {"0042", "3"}, {"420", "4"}},
        {"1001", {"1001"}, {}},
        {"委托失败:可用资金不足", {}, {""}},
        {"network error", {}, {}},
    };
    for (const Case& c : cases) {
        TradeKnownOrderNumbers known;
        known.ownAnswer(c.answer);
        for (const std::string& number : c.owned) EXPECT_TRUE(known.owned(number)) << number << " of " << c.answer;
        for (const std::string& number : c.notOwned) EXPECT_FALSE(known.owned(number)) << number << " of " << c.answer;
        EXPECT_EQ(known.size(), c.owned.size()) << c.answer;
    }
}

// Blanks around a number and leading zeros make no other number: a list that writes the
// answered "41" as "0000000041" names the same order, whichever way round it came to be known.
TEST(TradeKnownOrderNumbersTest, ANumberIsTheSameHoweverItIsWritten) {
    struct Case {
        const char* noted;
        const char* asked;
        bool same;
    };
    const std::vector<Case> cases = {
        {"41", "0000000041", true},  {"0000000041", "41", true}, {" 41\t", "\u30000041 ", true},
        {"000", "0", true},          {"0", " 00 ", true},        {"41", "410", false},
        {"0000000041", "42", false}, {"100", "1", false},        {"41", "4 1", false},
        {"0", "", false},
    };
    for (const Case& c : cases) {
        for (const bool owned : {false, true}) {
            TradeKnownOrderNumbers known;
            if (owned)
                known.own(c.noted);
            else
                known.learn(c.noted);
            const std::string what = std::string(owned ? "owned " : "seen ") + c.noted + ", asked " + c.asked;
            EXPECT_EQ(known.knownAt(c.asked, known.mark()), c.same) << what;
            EXPECT_EQ(known.owned(c.asked), owned && c.same) << what;
        }
    }
    // One number, however often and however it is written.
    TradeKnownOrderNumbers known;
    known.learn("0041");
    known.ownAnswer("委托成功,委托号:41");
    known.learn(" 000041");
    EXPECT_EQ(known.size(), 1u);
    EXPECT_TRUE(known.owned("0000000041"));
}

// The numbers of a trading day that is over: every number not noted again since the mark
// goes; one seen, owned or answered again since stays, known as long as it was before.
TEST(TradeKnownOrderNumbersTest, ForgettingBeforeAMarkKeepsOnlyTheNumbersNotedSince) {
    TradeKnownOrderNumbers known;
    known.learn("1");
    known.own("2");
    known.learn("3");
    known.learn("4");
    const auto dayBegan = known.mark();
    known.learn("0003");  // seen again
    known.ownAnswer("委托成功,委托号:4");
    known.learn("5");
    known.own("6");
    known.forgetBefore(dayBegan);
    struct Case {
        const char* number;
        bool knownAtDayBegan;
        bool knownNow;
        bool owned;
    };
    const std::vector<Case> cases = {
        {"1", false, false, false}, {"2", false, false, false}, {"3", true, true, false},
        {"4", true, true, true},    {"5", false, true, false},  {"6", true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(known.knownAt(c.number, dayBegan), c.knownAtDayBegan) << c.number;
        EXPECT_EQ(known.knownAt(c.number, known.mark()), c.knownNow) << c.number;
        EXPECT_EQ(known.owned(c.number), c.owned) << c.number;
    }
    EXPECT_EQ(known.size(), 4u);
}

TEST(TradeKnownOrderNumbersTest, PastTheCapEveryNumberCountsAsKnown) {
    TradeKnownOrderNumbers known;
    known.learn(std::string(TradeKnownOrderNumbers::kMaxNumberLength + 1, '7'));
    EXPECT_EQ(known.size(), 0u) << "no order number is that long";
    for (std::size_t n = 0; n < TradeKnownOrderNumbers::kMaxNumbers; ++n) known.learn(std::to_string(n));
    const auto mark = known.mark();
    EXPECT_FALSE(known.knownAt("never seen", mark)) << "at the cap, not past it";
    known.learn("one too many");
    EXPECT_EQ(known.size(), TradeKnownOrderNumbers::kMaxNumbers);
    EXPECT_TRUE(known.knownAt("never seen", mark));
    EXPECT_TRUE(known.owned("never seen"));
    // Until the day of the number left out is over, whatever was forgotten before it.
    known.forgetBefore(mark);
    EXPECT_EQ(known.size(), 0u);
    EXPECT_TRUE(known.knownAt("never seen", known.mark()));
    known.learn("7");
    known.forgetBefore(known.mark());
    EXPECT_FALSE(known.knownAt("never seen", known.mark()));
    known.clear();
    EXPECT_FALSE(known.knownAt("never seen", known.mark()));
}

}  // namespace
}  // namespace nuvela
