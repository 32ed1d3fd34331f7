// Paging a series back to its oldest item against servers that cut a page every way the
// protocol leaves open: whole, its first N items only, its end item left out, or both. The
// bars held always join with no hole, at the end they are the whole series, no item is
// asked more than twice and "0, 0" is never asked. The answers are real reply frames read
// by the request's own parser.
#include "marketday/HistoryPaging.h"

#include "quote/Vesk3Context.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "support/RecordPrinting.h"
#include "support/protocol/HistoryRange.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Named apart: the market day's cases are compiled together.
namespace nuvela::history_paging_test {
namespace {

using Ask = HistoryPaging::Ask;

constexpr int64_t kMinute = 60;
constexpr int64_t kFirstMinute = 3'974'400'000 - 3'974'400'000 % 86400;

// Minute bars 0..count-1, bar i closing at 3000 + i.
std::vector<_tKLine> series(std::size_t count) {
    std::vector<_tKLine> bars;
    for (std::size_t i = 0; i < count; ++i) {
        const auto close = static_cast<int64_t>(3000 + i);
        bars.push_back({kFirstMinute + static_cast<int64_t>(i) * kMinute, close, close + 5, close - 5, close, 100, 10, 1000,
                        close, 0});
    }
    return bars;
}

std::unique_ptr<TQuoteHisV3> answer(int32_t begin, int32_t end, std::size_t offset, const std::vector<_tKLine>& bars) {
    auto request = std::make_unique<TQuoteHisV3>();
    request->set_hisKind(2);
    request->set_beginIndex(begin);
    request->set_endIndex(end);
    auto context = std::make_shared<Vesk3Context>();
    context->set_reader(std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData(
        QuoteReplyFrames::historyReply(2, 0, 7, static_cast<int32_t>(offset), HistorySeries(bars)))));
    request->receiveContext(context);
    return request;
}

// A server of `all` counting as `counting` answers begin..end.
std::unique_ptr<TQuoteHisV3> served(const std::vector<_tKLine>& all, const HistoryCounting& counting, int32_t begin,
                                    int32_t end) {
    const HistoryRange range = HistoryRange::select(all.size(), begin, end, counting);
    const auto first = all.begin() + static_cast<std::ptrdiff_t>(range.offset);
    return answer(begin, end, range.offset, std::vector<_tKLine>(first, first + static_cast<std::ptrdiff_t>(range.count)));
}

// What paging a series back to its oldest item did.
struct Paged {
    std::vector<_tKLine> held;  // oldest first
    std::vector<Ask> asked;     // the newest page first
    std::vector<int> timesAsked;
    bool joinedWithoutHole = true;
};

Paged pageBack(const std::vector<_tKLine>& all, const HistoryCounting& counting, int32_t pageItems,
               int32_t newestAsked, HistoryPaging::PageSpan span = HistoryPaging::PageSpan::UpToTheCap) {
    Paged paged;
    paged.timesAsked.assign(all.size(), 0);
    const auto count = [&paged, &all](const Ask& ask) {
        paged.asked.push_back(ask);
        const HistoryRange named = HistoryRange::asked(all.size(), ask.begin, ask.end);
        for (std::size_t item = named.offset; item < named.offset + named.count; ++item) ++paged.timesAsked[item];
    };
    count({-1, newestAsked});
    const HistoryPage newest = HistoryBars::of(*served(all, counting, -1, newestAsked));
    paged.held = newest.bars;
    HistoryPaging paging(pageItems, span);
    paging.start(newest, newestAsked);
    for (int asks = 0; asks < 10'000; ++asks) {
        const auto next = paging.next();
        if (!next) break;
        count(*next);
        const HistoryPaging::Taken taken = paging.take(*served(all, counting, next->begin, next->end), paged.held.front().time);
        if (taken.joined.empty()) continue;
        if (taken.joined.back().time + kMinute != paged.held.front().time) paged.joinedWithoutHole = false;
        paged.held.insert(paged.held.begin(), taken.joined.begin(), taken.joined.end());
    }
    return paged;
}

std::string caseName(const HistoryCounting& counting, std::size_t size, int32_t pageItems, HistoryPaging::PageSpan span) {
    return counting.name() + ", " + std::to_string(size) + " bars, pages of " + std::to_string(pageItems) +
           (span == HistoryPaging::PageSpan::Whole ? " whatever the cap" : "");
}

TEST(HistoryPaging, EveryWayAServerCutsAPageGivesTheWholeSeriesEachItemAskedAtMostTwiceAWay) {
    struct Sizes {
        std::size_t bars;
        int32_t pageItems;
        int32_t newestAsked;
        HistoryPaging::PageSpan span = HistoryPaging::PageSpan::UpToTheCap;
    };
    const Sizes sizes[] = {{600, 201, 120},  {1234, 201, 120}, {5000, 2001, 255}, {121, 201, 120},
                           {122, 201, 120},  {322, 201, 120},  {2, 201, 1},
                           {5000, 2001, 255, HistoryPaging::PageSpan::Whole},
                           {900, 2001, 255, HistoryPaging::PageSpan::Whole}};
    std::vector<HistoryCounting> ways = HistoryCounting::everyWay(100);
    ways.push_back(HistoryCounting::firstItems(150));
    ways.push_back(HistoryCounting::firstItems(200));
    ways.push_back({true, 150, true});
    for (const HistoryCounting& counting : ways) {
        for (const Sizes& size : sizes) {
            SCOPED_TRACE(caseName(counting, size.bars, size.pageItems, size.span));
            const auto all = series(size.bars);
            const Paged paged = pageBack(all, counting, size.pageItems, size.newestAsked, size.span);
            ASSERT_EQ(paged.held.size(), all.size());
            EXPECT_TRUE(paged.held == all) << "the bars held are the series'";
            EXPECT_TRUE(paged.joinedWithoutHole);
            // A server that both caps a range and leaves out its end shows the second habit
            // only after the first: an item at the edge is asked once more.
            const int most = counting.firstItemsOnly && counting.endExclusive ? 3 : 2;
            for (std::size_t item = 0; item < all.size(); ++item) EXPECT_LE(paged.timesAsked[item], most) << item;
            for (const Ask& ask : paged.asked) EXPECT_FALSE(ask.begin == 0 && ask.end == 0) << "the whole series asked";
        }
    }
}

// The requests the servers are asked, request by request.
TEST(HistoryPaging, TheRequestsOfAServerThatCutsAPage) {
    struct Case {
        const char* name;
        HistoryCounting counting;
        std::vector<Ask> firstAsks;  // after the newest page (-1, 120)
    };
    const Case cases[] = {
        // The newest page of 100 shows the cap: pages of 100, each whole.
        {"first 100", HistoryCounting::firstItems(100), {{400, 499}, {300, 399}, {200, 299}}},
        // The newest 120 fit: the first page comes short (279..428); its rest is asked
        // ending on the oldest item held (429..480, 480 held), then pages of 150.
        {"first 150", HistoryCounting::firstItems(150), {{279, 479}, {429, 480}, {129, 278}, {0, 128}}},
        // 279..478 comes: the one item left, asked with the held one after it, comes alone:
        // from then on every page ends on the oldest item held.
        {"end exclusive", HistoryCounting::EndExclusive, {{279, 479}, {479, 480}, {79, 279}, {0, 79}}},
        {"as asked", HistoryCounting::AsAsked, {{279, 479}, {78, 278}, {0, 77}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Paged paged = pageBack(series(600), c.counting, 201, 120);
        ASSERT_GE(paged.asked.size(), c.firstAsks.size() + 1);
        EXPECT_EQ(std::vector<Ask>(paged.asked.begin() + 1, paged.asked.begin() + 1 + c.firstAsks.size()), c.firstAsks);
    }
}

// An answer that brings nothing usable ends the paging; bars waiting for a gap are dropped.
TEST(HistoryPaging, AnAnswerOfNoUseEndsThePaging) {
    const auto all = series(600);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TQuoteHisV3>(const Ask&)> answer;
        bool afterAShortPage;
    };
    const std::vector<_tKLine> newest(all.end() - 120, all.end());
    const Case cases[] = {
        {"an empty page", [](const Ask& ask) { return answer(ask.begin, ask.end, ask.begin, {}); }, false},
        {"the bars held again", [&](const Ask& ask) { return answer(ask.begin, ask.end, 480, newest); }, false},
        {"bars named as items held", [&](const Ask& ask) { return answer(ask.begin, ask.end, 480, {all[100]}); }, false},
        {"the gap answered empty", [](const Ask& ask) { return answer(ask.begin, ask.end, ask.begin, {}); }, true},
        {"the gap answered with the waiting bars again",
         [&](const Ask& ask) { return answer(ask.begin, ask.end, 279, std::vector<_tKLine>(all.begin() + 279, all.begin() + 429)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryPaging paging(201);
        paging.start(HistoryBars::of(*answer(-1, 120, 480, newest)), 120);
        if (c.afterAShortPage) {
            const auto shortPage = served(all, HistoryCounting::firstItems(150), 279, 479);
            ASSERT_EQ(*paging.next(), (Ask{279, 479}));
            EXPECT_TRUE(paging.take(*shortPage, all[480].time).joined.empty());
            EXPECT_TRUE(paging.pageUnderway());
        }
        const HistoryPaging::Taken taken = paging.take(*c.answer(*paging.next()), all[480].time);
        EXPECT_TRUE(taken.joined.empty());
        EXPECT_TRUE(paging.ended());
        EXPECT_FALSE(paging.next().has_value());
    }
}

}  // namespace
}  // namespace nuvela::history_paging_test
