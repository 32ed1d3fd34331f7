// A day's answer from a server that had not begun the page's trading day yet: which answers
// hold the day before (their newest traded record, dated by the product's windows, against
// the trading day the product's quote reached), and when such a day is asked again (at once
// after a push that came since it was asked, else with the next push, never twice for one
// push). The answers are real reply frames read by the request's own parser.
#include "marketday/DayNotBegun.h"

#include "MessageFrames.h"
#include "quote/messages/TQuoteHisV3.h"
#include "support/WireTimes.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Named apart: the market day's cases are compiled together.
namespace nuvela::day_not_begun_test {
namespace {

using testing_wire::wire;
using Windows = std::vector<std::pair<std::string, std::string>>;

constexpr int32_t kCode = 21;
const Windows kNight{{"21:00", "23:00"}, {"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};

// 2026-12-10 is a Thursday: its 21:00 begins Friday's trading day.
const int64_t kThursdayAfternoon = wire(2026, 12, 10, 14, 50);
const int64_t kThursdayNight = wire(2026, 12, 10, 21, 0);

_tAcceptDailyHQ deal(int64_t time, int64_t dayVolume) { return {time, dayVolume, 900, 7000, 0, 1, 1, 2, 3}; }
_tAcceptDailyHQ reference(int64_t time) { return {time, 0, 880, 6990, 0, 0, 0, 0, 0}; }
_tAcceptMinHQ minute(int64_t time, int64_t dayVolume) { return {time, dayVolume, 900, 7000, 0, 1, 1, 0}; }

std::shared_ptr<TQuoteHisV3> answer(HistorySeries records, int32_t kind, int32_t resCode = 0) {
    return MessageFrames::parsed<TQuoteHisV3>(QuoteReplyFrames::historyReply(kind, resCode, kCode, 0, records));
}

// The product's quote after a snapshot at `time` (none: no snapshot yet).
ProductQuote quoteAt(std::optional<int64_t> time, const Windows& windows = kNight) {
    ProductQuote quote;
    quote.follow(1, kCode, SessionLayout(windows));
    if (time) {
        _tCurrentHQ snapshot;
        snapshot.CodeIndex = kCode;
        snapshot.UpdateTime = *time;
        snapshot.Last_Price = 7000;
        quote.takeSnapshots({TCurrentHQ(snapshot)});
    }
    return quote;
}

struct AnswerCase {
    const char* name;
    std::optional<int64_t> quoteTime;  // the snapshot the quote took, if any
    Windows windows;
    int32_t kind;
    HistorySeries records;
    int32_t resCode;
    bool dayBefore;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class DayBeforeTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(DayBeforeTest, TheNewestTradedRecordAgainstTheQuotesTradingDayDecides) {
    const AnswerCase& c = GetParam();
    const ProductQuote quote = quoteAt(c.quoteTime, c.windows);
    EXPECT_EQ(DayNotBegun::isDayBefore(quote, *answer(c.records, c.kind, c.resCode)), c.dayBefore);
}

using Deals = std::vector<_tAcceptDailyHQ>;
using Minutes = std::vector<_tAcceptMinHQ>;

INSTANTIATE_TEST_SUITE_P(
    DayNotBegun, DayBeforeTest,
    ::testing::Values(
        AnswerCase{"ThursdaysDealsAfterTheNightOpen", kThursdayNight + 5, kNight, TQuoteHisV3::kKindDeals,
                   Deals{reference(wire(2026, 12, 9, 21, 0)), deal(kThursdayAfternoon, 40), deal(kThursdayAfternoon + 9, 55)},
                   0, true},
        AnswerCase{"ThursdaysMinutesAfterTheNightOpen", kThursdayNight + 5, kNight, TQuoteHisV3::kKindMinutes,
                   Minutes{minute(wire(2026, 12, 9, 21, 0), 0), minute(kThursdayAfternoon, 40)}, 0, true},
        AnswerCase{"TheNightsFirstDeals", kThursdayNight + 5, kNight, TQuoteHisV3::kKindDeals,
                   Deals{reference(kThursdayNight - 60), deal(kThursdayNight, 30), deal(kThursdayNight + 2, 34)}, 0, false},
        // A deal of the day before re-sent ahead of the night's: the newest decides.
        AnswerCase{"ANightAnswerWithAnOldDealResent", kThursdayNight + 5, kNight, TQuoteHisV3::kKindDeals,
                   Deals{reference(kThursdayNight - 60), deal(kThursdayAfternoon, 40), deal(kThursdayNight, 30)}, 0, false},
        // Nothing traded yet: the reference record, whatever its time, dates nothing.
        AnswerCase{"TheReferenceRecordAlone", kThursdayNight + 5, kNight, TQuoteHisV3::kKindDeals,
                   Deals{reference(kThursdayAfternoon)}, 0, false},
        AnswerCase{"MinutesWithoutVolume", kThursdayNight + 5, kNight, TQuoteHisV3::kKindMinutes,
                   Minutes{minute(kThursdayAfternoon, 0), minute(kThursdayAfternoon + 60, 0)}, 0, false},
        AnswerCase{"ThursdaysDealsBeforeTheNightOpen", kThursdayAfternoon + 600, kNight, TQuoteHisV3::kKindDeals,
                   Deals{reference(wire(2026, 12, 9, 21, 0)), deal(kThursdayAfternoon, 40)}, 0, false},
        AnswerCase{"BeforeAnySnapshot", std::nullopt, kNight, TQuoteHisV3::kKindDeals,
                   Deals{reference(wire(2026, 12, 9, 21, 0)), deal(kThursdayAfternoon, 40)}, 0, false},
        AnswerCase{"AProductWithoutWindows", kThursdayNight + 5, Windows{}, TQuoteHisV3::kKindDeals,
                   Deals{reference(wire(2026, 12, 9, 21, 0)), deal(wire(2026, 12, 9, 14, 50), 40)}, 0, false},
        AnswerCase{"ARefusal", kThursdayNight + 5, kNight, TQuoteHisV3::kKindDeals,
                   Deals{reference(wire(2026, 12, 9, 21, 0)), deal(kThursdayAfternoon, 40)}, 1, false},
        AnswerCase{"Bars", kThursdayNight + 5, kNight, 2,
                   std::vector<_tKLine>{{kThursdayAfternoon, 7000, 7010, 6990, 7005, 40, 900, 28000, 7000, 0}}, 0,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- when the day is asked again ------------------------------------------------------------------

TEST(DayNotBegun, AnAnswerOfTheDayBeforeWaitsForTheNextPushUnlessOneCameSinceTheDayWasAsked) {
    DayNotBegun day;
    day.asked();
    EXPECT_FALSE(day.answeredDayBefore()) << "no push since the request left: the server may not have moved on";
    EXPECT_TRUE(day.waiting());
    EXPECT_TRUE(day.pushed()) << "the next push asks again";
    EXPECT_FALSE(day.waiting());
    day.asked();
    EXPECT_FALSE(day.pushed()) << "nothing waits: a push asks nothing";

    // A push came after the request left: the server moved on since, so the day is asked at once.
    EXPECT_TRUE(day.answeredDayBefore());
    EXPECT_FALSE(day.waiting());
    day.asked();
    EXPECT_FALSE(day.answeredDayBefore()) << "the push before the request counts no more";
    EXPECT_TRUE(day.pushed());
    EXPECT_FALSE(day.pushed()) << "one request a push";
}

// A quiet product may not deal for minutes after its open: a wait for a push that lasts asks
// again all the same, but only the newest wait, and only while nothing asked since.
TEST(DayNotBegun, AWaitWithoutAPushAsksAgainOnceItLasted) {
    DayNotBegun day;
    day.asked();
    ASSERT_FALSE(day.answeredDayBefore());
    const int first = day.waitNumber();
    EXPECT_TRUE(day.waitedLongEnough(first)) << "no push came: asked again";
    EXPECT_FALSE(day.waiting());
    EXPECT_FALSE(day.waitedLongEnough(first)) << "one request a wait";

    day.asked();
    ASSERT_FALSE(day.answeredDayBefore());
    const int second = day.waitNumber();
    EXPECT_NE(second, first);
    EXPECT_TRUE(day.pushed()) << "the push came first";
    EXPECT_FALSE(day.waitedLongEnough(second)) << "the push asked already";

    day.asked();
    ASSERT_FALSE(day.answeredDayBefore());
    EXPECT_FALSE(day.waitedLongEnough(second)) << "an earlier wait's time asks nothing";
    EXPECT_TRUE(day.waiting());
    day.asked();
    EXPECT_FALSE(day.waitedLongEnough(day.waitNumber())) << "asked afresh since: nothing waits";
}

}  // namespace
}  // namespace nuvela::day_not_begun_test
