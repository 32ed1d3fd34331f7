// The day's deals paged in 1500 at a time: the windows asked, which answers continue the
// list, the bounded repeats, failures, and pushed deals that wait for the last page.
#include "panels/record/DayTickLoad.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

using Window = DayTickLoad::Window;
using Next = DayTickLoad::Next;
using State = DayTickLoad::State;

// Deals first..last of a day on which every deal adds 2 lots.
std::vector<_tAcceptDailyHQ> deals(int first, int last) {
    std::vector<_tAcceptDailyHQ> page;
    for (int n = first; n <= last; ++n) page.push_back({0, 2LL * n, 100, 5000 + n % 7, 0, 1, 1, 0, 0});
    return page;
}

TEST(DayTickLoad, ADayOfThreeThousandDealsTakesThreePagesTheLastEmpty) {
    DayTickLoad load;
    EXPECT_EQ(load.start(), (Window{1, 1500}));
    EXPECT_EQ(load.takePage(1, deals(1, 1500)), Next::AskPage);
    EXPECT_EQ(load.window(), (Window{1501, 3000}));
    EXPECT_EQ(load.takePage(1501, deals(1501, 3000)), Next::AskPage);
    EXPECT_EQ(load.window(), (Window{3001, 4500}));
    EXPECT_EQ(load.state(), State::Loading);
    EXPECT_EQ(load.takePage(3001, {}), Next::Completed);
    EXPECT_EQ(load.state(), State::Complete);
    ASSERT_EQ(load.day().size(), 3000u);
    EXPECT_EQ(load.day().ticks().back().acceptVol, 6000);
    EXPECT_EQ(load.takePage(3001, {}), Next::Ignored) << "nothing is asked after the last page";
}

// Each record three times: the load moves by the windows asked (1-1500, 1501-3000, ...),
// never by the records received, and every deal is kept once.
TEST(DayTickLoad, RecordsSentTwiceOrThriceNeverSkipAWindow) {
    const auto tripled = [](int first, int last) {
        std::vector<_tAcceptDailyHQ> page;
        for (const _tAcceptDailyHQ& deal : deals(first, last)) page.insert(page.end(), 3, deal);
        return page;
    };
    DayTickLoad load;
    load.start();
    ASSERT_EQ(load.takePage(1, tripled(1, 1500)), Next::AskPage);
    EXPECT_EQ(load.window(), (Window{1501, 3000}));
    ASSERT_EQ(load.takePage(1501, tripled(1501, 3000)), Next::AskPage);
    EXPECT_EQ(load.window(), (Window{3001, 4500}));
    // The last page: 600 deals, 1800 records.
    EXPECT_EQ(load.takePage(3001, tripled(3001, 3600)), Next::Completed);
    ASSERT_EQ(load.day().size(), 3600u);
    for (std::size_t i = 0; i < load.day().size(); ++i) EXPECT_EQ(load.day().ticks()[i].acceptVol, 2 * (int64_t(i) + 1));
}

TEST(DayTickLoad, AnEmptyDayCompletesWithNoDeal) {
    DayTickLoad load;
    load.start();
    EXPECT_EQ(load.takePage(1, {}), Next::Completed);
    EXPECT_EQ(load.day().size(), 0u);
}

TEST(DayTickLoad, APageThatStartsElsewhereIsAskedAgainTwiceThenTheLoadFails) {
    DayTickLoad load;
    load.start();
    ASSERT_EQ(load.takePage(1, deals(1, 1500)), Next::AskPage);
    EXPECT_EQ(load.takePage(1, deals(1, 1500)), Next::AskPage) << "the first page again: asked again";
    EXPECT_EQ(load.window(), (Window{1501, 3000}));
    EXPECT_EQ(load.takePage(1600, deals(1600, 1700)), Next::AskPage);
    EXPECT_EQ(load.day().size(), 1500u) << "a page that starts elsewhere adds nothing";
    EXPECT_EQ(load.takePage(0, {}), Next::Failed);
    EXPECT_EQ(load.state(), State::Failed);
    EXPECT_EQ(load.day().size(), 0u) << "a failed load keeps no deal";
}

TEST(DayTickLoad, TheRepeatsAreCountedPerPage) {
    DayTickLoad load;
    load.start();
    ASSERT_EQ(load.takePage(7, {}), Next::AskPage);
    ASSERT_EQ(load.takePage(1, deals(1, 1500)), Next::AskPage);
    ASSERT_EQ(load.takePage(9, {}), Next::AskPage);
    ASSERT_EQ(load.takePage(9, {}), Next::AskPage);
    EXPECT_EQ(load.takePage(1501, deals(1501, 1510)), Next::Completed);
}

TEST(DayTickLoad, AFailedExchangeEndsTheLoadAndAnotherStartBeginsAfresh) {
    DayTickLoad load;
    load.start();
    load.takePage(1, deals(1, 1500));
    EXPECT_EQ(load.takeFailure(), Next::Failed);
    EXPECT_EQ(load.takePage(1501, deals(1501, 1600)), Next::Ignored);
    EXPECT_EQ(load.start(), (Window{1, 1500}));
    EXPECT_EQ(load.state(), State::Loading);
    EXPECT_EQ(load.day().size(), 0u);
}

TEST(DayTickLoad, PushedDealsWaitForTheLastPageAndOnlyThoseAboveItJoin) {
    DayTickLoad load;
    EXPECT_FALSE(load.addPushed({0, 10, 0, 1, 0, 0, 0, 0, 0})) << "no load: nothing kept";
    EXPECT_EQ(load.waitingPushes(), 0u);
    load.start();
    for (const int64_t volume : {3000, 3010, 3010, 3005, 3020}) {
        EXPECT_FALSE(load.addPushed({0, volume, 0, 7000, 0, 0, 0, 0, 0}));
    }
    ASSERT_EQ(load.takePage(1, deals(1, 1500)), Next::AskPage);
    ASSERT_EQ(load.takePage(1501, deals(1501, 1505)), Next::Completed);  // the last deal has 3010
    std::vector<int64_t> tail;
    for (std::size_t n = 1505; n < load.day().size(); ++n) tail.push_back(load.day().ticks()[n].acceptVol);
    EXPECT_EQ(tail, (std::vector<int64_t>{3020}));
    EXPECT_TRUE(load.addPushed({0, 3021, 0, 7000, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(load.addPushed({0, 3021, 0, 7000, 0, 0, 0, 0, 0})) << "no new volume";
    EXPECT_EQ(load.day().size(), 1507u);
}

}  // namespace
}  // namespace nuvela
