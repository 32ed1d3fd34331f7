// The day's deals paged in 1500 at a time: the windows asked, which answers continue the
// list, the bounded repeats, failures, pushed deals that wait for the last page, and the
// per-price and statistics tables of a day whose pages a server spoilt.
#include "panels/record/DayTickLoad.h"

#include "panels/record/SellBuyPriceTable.h"
#include "panels/record/TransactionStatisticsTable.h"
#include "support/protocol/HistoryFaults.h"
#include "support/protocol/HistoryRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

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
    // The last page: 600 deals, 1800 records; the items after them hold nothing.
    ASSERT_EQ(load.takePage(3001, tripled(3001, 3600)), Next::AskPage);
    EXPECT_EQ(load.window(), (Window{3601, 4200})) << "no more items than the server sent";
    EXPECT_EQ(load.takePage(3601, {}), Next::Completed);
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
    ASSERT_EQ(load.takePage(1501, deals(1501, 1510)), Next::AskPage);
    EXPECT_EQ(load.takePage(1511, {}), Next::Completed);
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
    EXPECT_EQ(load.waitingPushes(), 3u) << "pushed deals wait while the pages come";
    // The last deal has 3010: the day reaches the pushed deals, which follow it.
    ASSERT_EQ(load.takePage(1501, deals(1501, 1505)), Next::Completed);
    EXPECT_EQ(load.waitingPushes(), 0u);
    std::vector<int64_t> tail;
    for (std::size_t n = 1505; n < load.day().size(); ++n) tail.push_back(load.day().ticks()[n].acceptVol);
    EXPECT_EQ(tail, (std::vector<int64_t>{3020}));
    EXPECT_TRUE(load.addPushed({0, 3021, 0, 7000, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(load.addPushed({0, 3021, 0, 7000, 0, 0, 0, 0, 0})) << "no new volume";
    EXPECT_EQ(load.day().size(), 1507u);
}


// ---- records a server sends twice or out of place -------------------------------------------

// A clean day of 4000 deals, each a second after the one before and adding 1 to 3 lots.
std::vector<_tAcceptDailyHQ> cleanDay() {
    std::vector<_tAcceptDailyHQ> day;
    int64_t volume = 0;
    for (int n = 1; n <= 4000; ++n) {
        volume += 1 + n % 3;
        day.push_back({3'974'400'000LL + n, volume, 900 + n % 11, 5000 + n % 13, 0, 1, 1, 2, 3});
    }
    return day;
}

using Records = std::vector<_tAcceptDailyHQ>;

// The day as a server sends it: its pages (records 0-1499, 1500-2999, 3000-...) with the
// attack applied to them.
struct SpoiltDayCase {
    const char* name;
    std::function<void(std::vector<Records>& pages, const Records& day)> spoil;
};

std::vector<Records> pagesOf(const Records& day) {
    std::vector<Records> pages;
    for (std::size_t first = 0; first <= day.size(); first += DayTickLoad::kPageSize) {
        const std::size_t last = std::min(day.size(), first + DayTickLoad::kPageSize);
        pages.emplace_back(day.begin() + static_cast<std::ptrdiff_t>(first), day.begin() + static_cast<std::ptrdiff_t>(last));
    }
    return pages;
}

class SpoiltDayTest : public ::testing::TestWithParam<SpoiltDayCase> {};

// Whatever the server mixes into its pages, the day kept is the clean day, deal for deal.
TEST_P(SpoiltDayTest, EachBadRecordDropsOnlyItself) {
    const Records day = cleanDay();
    std::vector<Records> pages = pagesOf(day);
    GetParam().spoil(pages, day);
    DayTickLoad load;
    load.start();
    Next next = Next::AskPage;
    const Records nothingAfterTheDay;
    for (std::size_t p = 0; p <= pages.size() && next == Next::AskPage; ++p) {
        next = load.takePage(load.window().begin, p < pages.size() ? pages[p] : nothingAfterTheDay);
    }
    ASSERT_EQ(next, Next::Completed);
    ASSERT_EQ(load.day().size(), day.size());
    EXPECT_TRUE(std::equal(day.begin(), day.end(), load.day().ticks().begin()));
}

// The same while the day's last 600 deals, pushed as they were made, wait for the pages:
// the day joins them once its own deals reach them, never on one record that a server put
// at a page's end.
TEST_P(SpoiltDayTest, EachBadRecordDropsOnlyItselfWhileTheDaysLastDealsWaitAsPushes) {
    const Records day = cleanDay();
    std::vector<Records> pages = pagesOf(day);
    GetParam().spoil(pages, day);
    DayTickLoad load;
    load.start();
    for (auto deal = day.end() - 600; deal != day.end(); ++deal) load.addPushed(*deal);
    Next next = Next::AskPage;
    const Records nothingAfterTheDay;
    for (std::size_t p = 0; p <= pages.size() && next == Next::AskPage; ++p) {
        next = load.takePage(load.window().begin, p < pages.size() ? pages[p] : nothingAfterTheDay);
    }
    ASSERT_EQ(next, Next::Completed);
    ASSERT_EQ(load.day().size(), day.size());
    EXPECT_TRUE(std::equal(day.begin(), day.end(), load.day().ticks().begin()));
}

INSTANTIATE_TEST_SUITE_P(
    DayTickLoad, SpoiltDayTest,
    ::testing::Values(
        SpoiltDayCase{"TheDaysLastDealSentAgainAheadOfTheFirstPage",
                      [](auto& pages, const Records& day) { pages[0].insert(pages[0].begin(), day.back()); }},
        SpoiltDayCase{"FifteenLateDealsAheadOfTheFirstPage",
                      [](auto& pages, const Records& day) {
                          pages[0].insert(pages[0].begin(), day.end() - 15, day.end());
                      }},
        SpoiltDayCase{"ALateDealAheadOfEveryPage",
                      [](auto& pages, const Records& day) {
                          for (Records& page : pages) page.insert(page.begin(), day[3990]);
                      }},
        SpoiltDayCase{"ALateDealAtTheEndOfTheFirstPage",
                      [](auto& pages, const Records& day) { pages[0].push_back(day[3500]); }},
        SpoiltDayCase{"ExactRepeatsAheadOfAndInsideThePages",
                      [](auto& pages, const Records&) {
                          for (Records& page : pages) {
                              if (page.empty()) continue;
                              const Records copy = page;
                              page.insert(page.begin(), copy.begin(), copy.begin() + 3);
                              page.insert(page.begin() + 700, copy[600]);
                              page.push_back(copy.back());
                          }
                      }},
        SpoiltDayCase{"AnEarlierDealInsideAPage",
                      [](auto& pages, const Records& day) { pages[1].insert(pages[1].begin() + 40, day[10]); }},
        SpoiltDayCase{"ADealWhoseTimeGoesBack",
                      [](auto& pages, const Records& day) {
                          _tAcceptDailyHQ late = day[2100];
                          late.acceptVol = day[2099].acceptVol + 1;  // fits by volume
                          late.time = day[5].time;
                          pages[1].insert(pages[1].begin() + 600, late);
                      }},
        SpoiltDayCase{"ADealFromLongAfterTheDay",
                      [](auto& pages, const Records& day) {
                          _tAcceptDailyHQ ahead = day[20];
                          ahead.acceptVol = day[19].acceptVol + 1;
                          ahead.time = day.back().time + 86400;
                          pages[0].insert(pages[0].begin() + 20, ahead);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the per-price and statistics pages over the pages of a server that re-sends records ----

// The day's series as the history service numbers it: item 0 the reference record, then
// the clean day's deals.
Records daySeries() {
    Records series{{3'974'400'000LL - 600, 0, 905, 5006, 0, 0, 0, 0, 0}};
    const Records day = cleanDay();
    series.insert(series.end(), day.begin(), day.end());
    return series;
}

// The day loaded from the pages a server counting `counting` sends for the windows asked,
// spoilt by the fault; `asked`, if given, gets the windows asked.
DayTickLoad loadedFrom(const Records& series, std::optional<HistoryFault> fault,
                       const HistoryCounting& counting = HistoryCounting::AsAsked,
                       std::vector<Window>* asked = nullptr) {
    DayTickLoad load;
    Window window = load.start();
    Next next = Next::AskPage;
    for (int pages = 0; next == Next::AskPage && pages < 1000; ++pages) {
        if (asked) asked->push_back(window);
        const HistoryRange range = HistoryRange::select(series.size(), window.begin, window.end, counting);
        const auto first = series.begin() + static_cast<std::ptrdiff_t>(range.offset);
        const Records page = fault ? HistoryFaults::deals(*fault, series, range)
                                   : Records(first, first + static_cast<std::ptrdiff_t>(range.count));
        next = load.takePage(static_cast<int32_t>(range.offset), page);
        window = load.window();
    }
    return load;
}

// However a server cuts a window (its first items only, its end item left out, or both),
// the whole day loads, each item asked at most twice (for one way of cutting); a window that comes back with fewer
// deals than it asked is followed by the items after it, so the day ends only where the
// server has nothing more.
TEST(DayTickLoad, EveryWayAServerCutsAWindowLoadsTheWholeDay) {
    const Records full = daySeries();
    for (const HistoryCounting& counting : HistoryCounting::everyWay(100)) {
        for (const std::size_t deals : {0u, 1u, 99u, 100u, 1499u, 1500u, 1501u, 4000u}) {
            SCOPED_TRACE(counting.name() + ", " + std::to_string(deals) + " deals");
            const Records series(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(deals + 1));
            std::vector<Window> asked;
            const DayTickLoad load = loadedFrom(series, std::nullopt, counting, &asked);
            ASSERT_EQ(load.state(), State::Complete);
            ASSERT_EQ(load.day().size(), deals);
            EXPECT_TRUE(std::equal(series.begin() + 1, series.end(), load.day().ticks().begin()));
            std::vector<int> timesAsked(series.size(), 0);  // of the items the server holds
            for (const Window& window : asked) {
                for (int32_t item = window.begin; item <= window.end && item < static_cast<int32_t>(series.size()); ++item)
                    ++timesAsked[static_cast<std::size_t>(item)];
            }
            // A server that both caps and leaves out the end has the first window's items
            // asked again at every boundary of the smaller windows after it: one more time.
            const int most = counting.firstItemsOnly && counting.endExclusive ? 3 : 2;
            for (std::size_t item = 0; item < timesAsked.size(); ++item) EXPECT_LE(timesAsked[item], most) << item;
        }
    }
}

// After a window with fewer deals than it asked, the answer for the items after it decides:
// one that brings no deal the day does not hold (empty, only deals held, or a page from
// elsewhere of those) ends the load with the day held; a failed or refused exchange fails
// it, as it would before a short page (it says nothing about what follows); an answer that
// is not a page of those items but shows deals after them (another product's, or a page
// from elsewhere holding later deals) is asked again, and fails the load the third time.
TEST(DayTickLoad, WhatFollowsAShortPageDecidesWhetherTheDayIsComplete) {
    struct Case {
        const char* name;
        std::function<Next(DayTickLoad&)> answer;
        Next next;
        State state;
        std::size_t deals;
    };
    const auto stray = [](DayTickLoad& load) { return load.takeStrayPage(); };
    const auto laterFromElsewhere = [](DayTickLoad& load) {
        return load.takePage(load.window().begin + 9, deals(1800, 1900));
    };
    const auto thrice = [](std::function<Next(DayTickLoad&)> answer) {
        return [answer](DayTickLoad& load) {
            answer(load);
            answer(load);
            return answer(load);
        };
    };
    const Case cases[] = {
        {"empty", [](DayTickLoad& load) { return load.takePage(load.window().begin, {}); }, Next::Completed,
         State::Complete, 1710},
        {"only deals held", [](DayTickLoad& load) { return load.takePage(load.window().begin, deals(1700, 1710)); },
         Next::Completed, State::Complete, 1710},
        {"deals held, from elsewhere", [](DayTickLoad& load) { return load.takePage(1501, deals(1501, 1710)); },
         Next::Completed, State::Complete, 1710},
        {"failed", [](DayTickLoad& load) { return load.takeFailure(); }, Next::Failed, State::Failed, 0},
        {"another product's", stray, Next::AskPage, State::Loading, 1710},
        {"later deals from elsewhere", laterFromElsewhere, Next::AskPage, State::Loading, 1710},
        {"another product's, thrice", thrice(stray), Next::Failed, State::Failed, 0},
        {"later deals from elsewhere, thrice", thrice(laterFromElsewhere), Next::Failed, State::Failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayTickLoad load;
        load.start();
        ASSERT_EQ(load.takePage(1, deals(1, 1500)), Next::AskPage);
        ASSERT_EQ(load.takePage(1501, deals(1501, 1710)), Next::AskPage);
        const Window after = load.window();
        EXPECT_EQ(after, (Window{1711, 1920})) << "the look past asks as many items as the short page held";
        EXPECT_EQ(c.answer(load), c.next);
        EXPECT_EQ(load.state(), c.state);
        EXPECT_EQ(load.day().size(), c.deals);
        if (c.next == Next::AskPage) {
            EXPECT_EQ(load.window(), after) << "the same items asked again";
        }
    }
}

// The rows a page's table makes of the spoilt day are those it makes of the clean day.
template <class Table>
void expectTheCleanRows(const DayTickLoad& clean, const DayTickLoad& spoilt) {
    Table ofClean;
    Table ofSpoilt;
    ofClean.catchUp(clean.day().ticks());
    ofSpoilt.catchUp(spoilt.day().ticks());
    ASSERT_FALSE(ofClean.rows().empty());
    EXPECT_EQ(ofSpoilt.rows(), ofClean.rows());
}

class ResentPagesTest : public ::testing::TestWithParam<HistoryFault> {};

TEST_P(ResentPagesTest, PerPriceAndStatisticsRowsAreThoseOfTheCleanDay) {
    const Records series = daySeries();
    const DayTickLoad clean = loadedFrom(series, std::nullopt);
    ASSERT_EQ(clean.state(), State::Complete);
    ASSERT_EQ(clean.day().ticks(), cleanDay());
    const DayTickLoad spoilt = loadedFrom(series, GetParam());
    ASSERT_EQ(spoilt.state(), State::Complete);
    expectTheCleanRows<SellBuyPriceTable>(clean, spoilt);
    expectTheCleanRows<TransactionStatisticsTable>(clean, spoilt);
}

INSTANTIATE_TEST_SUITE_P(DayTickLoad, ResentPagesTest, ::testing::ValuesIn(HistoryFaults::dealFaults()),
                         [](const auto& info) { return std::string(HistoryFaults::caseName(info.param)); });

// Deals that the records after them contradict, where the list cannot tell: the earlier of
// two equal runs stays, and a deal after the newest kept one still joins.
TEST(DayTickLoad, OfTwoEqualRunsTheEarlierStays) {
    DayTickLoad load;
    load.start();
    const Records page{{10, 5, 0, 1, 0, 0, 0, 0, 0}, {11, 9, 0, 1, 0, 0, 0, 0, 0}, {12, 7, 0, 1, 0, 0, 0, 0, 0},
                       {13, 8, 0, 1, 0, 0, 0, 0, 0}, {14, 12, 0, 1, 0, 0, 0, 0, 0}};
    ASSERT_EQ(load.takePage(1, page), Next::AskPage);
    ASSERT_EQ(load.takePage(6, {}), Next::Completed);
    std::vector<int64_t> volumes;
    for (const _tAcceptDailyHQ& deal : load.day().ticks()) volumes.push_back(deal.acceptVol);
    EXPECT_EQ(volumes, (std::vector<int64_t>{5, 7, 8, 12})) << "9 stands alone against 7 and 8";
    EXPECT_TRUE(load.addPushed({15, 13, 0, 1, 0, 0, 0, 0, 0}));
}

// ---- a market that deals while each page is on its way ---------------------------------------

// A server's day that gains deals during every request's round trip (a slow link to a busy
// market), counted as `counting` counts; the market's deals go on after the load too.
class GrowingDay {
public:
    GrowingDay(std::size_t deals, std::size_t growth, const HistoryCounting& counting)
        : mGrowth(growth), mCounting(counting) {
        mSeries.push_back({kStart - 600, 0, 905, 5006, 0, 0, 0, 0, 0});
        deal(deals);
    }

    // The market deals `count` more; the deals made.
    Records deal(std::size_t count) {
        Records made;
        for (std::size_t k = 0; k < count; ++k) {
            const _tAcceptDailyHQ& newest = mSeries.back();
            const auto n = static_cast<int64_t>(mSeries.size());
            made.push_back({kStart + n, newest.acceptVol + 1 + n % 3, 900 + n % 11, 5000 + n % 13, 0, 1, 1, 2, 3});
            mSeries.push_back(made.back());
        }
        return made;
    }
    // A request's round trip: the deals the market made meanwhile, then the answer to the
    // window as the server holds the day once they are in (its offset and records).
    Records roundTrip(const Window& window, Records& answer, int32_t& offset) {
        Records made = deal(mGrowth);
        const HistoryRange range = HistoryRange::select(mSeries.size(), window.begin, window.end, mCounting);
        const auto first = mSeries.begin() + static_cast<std::ptrdiff_t>(range.offset);
        answer.assign(first, first + static_cast<std::ptrdiff_t>(range.count));
        offset = static_cast<int32_t>(range.offset);
        return made;
    }
    // The day's deals (the reference record left out).
    Records deals() const { return Records(mSeries.begin() + 1, mSeries.end()); }

private:
    static constexpr int64_t kStart = 3'974'400'000LL;
    std::size_t mGrowth;
    HistoryCounting mCounting;
    Records mSeries;
};

// When the terminal sees the pushes of the deals made during a round trip: not at all,
// before the answer, or after it.
enum class Pushes { None, BeforeTheAnswer, AfterTheAnswer };

struct GrowingDayCase {
    HistoryCounting counting;
    std::size_t deals;
    std::size_t growth;
    Pushes pushes;
};

std::string growingDayCaseName(const GrowingDayCase& c) {
    static const char* const kPushes[] = {"NoPushes", "PushedBeforeTheAnswer", "PushedAfterTheAnswer"};
    return c.counting.caseName() + "_" + std::to_string(c.deals) + "Deals_Grows" + std::to_string(c.growth) + "_" +
           kPushes[static_cast<int>(c.pushes)];
}

void PrintTo(const GrowingDayCase& c, std::ostream* out) { *out << growingDayCaseName(c); }

// Loads the day, the deals made during each round trip pushed as the case says; the
// requests it took, and the windows asked with the deals each answer held.
struct GrowingLoad {
    DayTickLoad load;
    Next last = Next::AskPage;
    int requests = 0;
    std::string log;
};

void loadGrowing(GrowingDay& day, Pushes pushes, GrowingLoad& out) {
    Window window = out.load.start();
    const auto push = [&out](const Records& made) {
        for (const _tAcceptDailyHQ& deal : made) out.load.addPushed(deal);
    };
    while (out.last == Next::AskPage && out.requests < 200) {
        ++out.requests;
        Records answer;
        int32_t offset = 0;
        const Records made = day.roundTrip(window, answer, offset);
        if (pushes == Pushes::BeforeTheAnswer) push(made);
        out.last = out.load.takePage(offset, answer);
        if (pushes == Pushes::AfterTheAnswer) push(made);
        out.log += " (" + std::to_string(window.begin) + ", " + std::to_string(window.end) + "): " +
                   std::to_string(answer.size());
        window = out.load.window();
    }
}

class GrowingDayTest : public ::testing::TestWithParam<GrowingDayCase> {};

// However the server counts and whenever the pushes come, the load ends within three
// requests of those the same day takes when no deal comes meanwhile, and it holds the
// server's day as it stood at the last answer; the deals pushed after it follow.
TEST_P(GrowingDayTest, TheLoadEndsWithinAFewRequestsOfTheDaysPagesAndHoldsTheWholeDay) {
    const GrowingDayCase& c = GetParam();
    GrowingDay still(c.deals, 0, c.counting);
    GrowingLoad stillLoad;
    loadGrowing(still, Pushes::None, stillLoad);
    ASSERT_EQ(stillLoad.last, Next::Completed) << stillLoad.log;

    GrowingDay day(c.deals, c.growth, c.counting);
    GrowingLoad growing;
    loadGrowing(day, c.pushes, growing);
    SCOPED_TRACE("requests:" + growing.log);
    ASSERT_EQ(growing.last, Next::Completed);
    EXPECT_LE(growing.requests, stillLoad.requests + 3) << "a still day takes " << stillLoad.requests;
    EXPECT_EQ(growing.load.day().ticks(), day.deals());

    // The market deals on: its pushes join the day.
    for (const _tAcceptDailyHQ& deal : day.deal(2)) EXPECT_TRUE(growing.load.addPushed(deal));
    EXPECT_EQ(growing.load.day().ticks(), day.deals());
}

std::vector<GrowingDayCase> growingDayCases() {
    std::vector<GrowingDayCase> cases;
    for (const HistoryCounting& counting : HistoryCounting::everyWay(100)) {
        for (const std::size_t deals : {std::size_t{2222}, std::size_t{3000}}) {
            for (const std::size_t growth : {std::size_t{1}, std::size_t{3}}) {
                for (const Pushes pushes : {Pushes::None, Pushes::BeforeTheAnswer, Pushes::AfterTheAnswer})
                    cases.push_back({counting, deals, growth, pushes});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(DayTickLoad, GrowingDayTest, ::testing::ValuesIn(growingDayCases()),
                         [](const auto& info) { return growingDayCaseName(info.param); });

// A window short at the day's newest end is no cap: once the look past it showed only the
// deals made meanwhile, the next window asks as many items as the first.
TEST(DayTickLoad, APageShortAtTheDaysEndLeavesTheWindowWhole) {
    GrowingDay day(1600, 1, HistoryCounting::AsAsked);
    GrowingLoad growing;
    loadGrowing(day, Pushes::None, growing);
    ASSERT_EQ(growing.last, Next::Completed);
    const std::string log = growing.log;
    SCOPED_TRACE(log);
    EXPECT_NE(log.find("(1604, 3103)"), std::string::npos) << "1500 items from the one after the deal made meanwhile";
}
}  // namespace
}  // namespace nuvela
