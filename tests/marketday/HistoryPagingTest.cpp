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
#include "support/protocol/HistoryKeeping.h"
#include "support/protocol/HistoryRange.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {
// A request as a failing case prints it.
inline void PrintTo(const HistoryPaging::Ask& ask, std::ostream* out) { *out << "(" << ask.begin << ", " << ask.end << ")"; }
}  // namespace nuvela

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

// A server of `all` counting as `counting`. Keeping (HistoryKeeping), it serves only the
// newest bars open, numbered from the oldest it keeps, and a bar may open after each answer.
// It notes how often a request named each bar of `all`, by the numbers of that moment.
class SeriesServer {
public:
    SeriesServer(const std::vector<_tKLine>& all, const HistoryCounting& counting,
                 std::optional<HistoryKeeping> keeping = std::nullopt)
        : all_(all), counting_(counting), keeping_(keeping), timesAsked_(all.size(), 0),
          namedUnsentByNewest_(all.size(), false) {}

    std::unique_ptr<TQuoteHisV3> answer(const Ask& ask) {
        const auto& kept = keeping_ ? std::get<std::vector<_tKLine>>(keeping_->served(2, HistorySeries(all_), answers_++))
                                    : all_;
        oldestKept_ = kept.empty() ? all_.size() : indexOf(kept.front());
        const HistoryRange named = HistoryRange::asked(kept.size(), ask.begin, ask.end);
        const HistoryRange range = HistoryRange::select(kept.size(), ask.begin, ask.end, counting_);
        for (std::size_t item = named.offset; item < named.offset + named.count; ++item) {
            ++timesAsked_[oldestKept_ + item];
            const bool sent = item >= range.offset && item < range.offset + range.count;
            if (ask.begin < 0 && !sent) namedUnsentByNewest_[oldestKept_ + item] = true;
        }
        const auto first = kept.begin() + static_cast<std::ptrdiff_t>(range.offset);
        return nuvela::history_paging_test::answer(ask.begin, ask.end, range.offset,
                                                   std::vector<_tKLine>(first, first + static_cast<std::ptrdiff_t>(range.count)));
    }
    const std::vector<int>& timesAsked() const { return timesAsked_; }
    // A bar a request for the newest items named and the server's cap left out.
    bool namedUnsentByNewest(std::size_t bar) const { return namedUnsentByNewest_[bar]; }
    // The oldest bar the server kept when it gave its last answer.
    std::size_t oldestKept() const { return oldestKept_; }
    std::size_t indexOf(const _tKLine& bar) const {
        return static_cast<std::size_t>((bar.time - all_.front().time) / kMinute);
    }

private:
    const std::vector<_tKLine>& all_;
    HistoryCounting counting_;
    std::optional<HistoryKeeping> keeping_;
    std::size_t answers_ = 0;
    std::size_t oldestKept_ = 0;
    std::vector<int> timesAsked_;
    std::vector<bool> namedUnsentByNewest_;
};

// What paging a series back to its oldest item did.
struct Paged {
    std::vector<_tKLine> held;  // oldest first
    std::vector<Ask> asked;     // the newest page first
    std::vector<int> timesAsked;
    bool joinedWithoutHole = true;
};

Paged pageBack(SeriesServer& server, int32_t pageItems, int32_t newestAsked,
               HistoryPaging::PageSpan span = HistoryPaging::PageSpan::UpToTheCap) {
    Paged paged;
    paged.asked.push_back({-1, newestAsked});
    const HistoryPage newest = HistoryBars::of(*server.answer({-1, newestAsked}));
    paged.held = newest.bars;
    HistoryPaging paging(pageItems, span);
    paging.start(newest, newestAsked);
    for (int asks = 0; asks < 10'000; ++asks) {
        const auto next = paging.next();
        if (!next) break;
        paged.asked.push_back(*next);
        const HistoryPaging::Taken taken = paging.take(*server.answer(*next), paged.held.front().time);
        if (taken.joined.empty()) continue;
        if (taken.joined.back().time + kMinute != paged.held.front().time) paged.joinedWithoutHole = false;
        paged.held.insert(paged.held.begin(), taken.joined.begin(), taken.joined.end());
    }
    paged.timesAsked = server.timesAsked();
    return paged;
}

Paged pageBack(const std::vector<_tKLine>& all, const HistoryCounting& counting, int32_t pageItems,
               int32_t newestAsked, HistoryPaging::PageSpan span = HistoryPaging::PageSpan::UpToTheCap) {
    SeriesServer server(all, counting);
    return pageBack(server, pageItems, newestAsked, span);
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

// The requests servers that cut a page are asked, request by request; and those of a server
// that keeps only its newest 1,200 bars while a bar opens after every answer.
TEST(HistoryPaging, TheRequestsOfAServerThatCutsAPage) {
    struct Case {
        const char* name;
        HistoryCounting counting;
        std::vector<Ask> firstAsks;  // after the newest page (-1, 120)
        bool moving = false;
    };
    const Case cases[] = {
        // The newest page of 100 shows the cap: pages of 100, the first ending on the oldest
        // item held, whose bar comes again and shows the series stood still.
        {"first 100", HistoryCounting::firstItems(100), {{401, 500}, {301, 400}, {201, 300}}},
        // The newest 120 fit: the first page comes short (280..429); its rest is asked (430..479),
        // then pages of 150.
        {"first 150", HistoryCounting::firstItems(150), {{280, 480}, {430, 479}, {130, 279}, {0, 129}}},
        // 280..479 comes without item 480, held: from then on every page ends on the oldest item held.
        {"end exclusive", HistoryCounting::EndExclusive, {{280, 480}, {80, 280}, {0, 80}}},
        {"as asked", HistoryCounting::AsAsked, {{280, 480}, {79, 279}, {0, 78}}},
        // The oldest bar held (item 1080) comes as item 1079: every page ends on the oldest item held.
        {"as asked, moving", HistoryCounting::AsAsked, {{880, 1080}, {680, 880}, {480, 680}}, true},
        {"end exclusive, moving", HistoryCounting::EndExclusive, {{880, 1080}, {680, 880}, {480, 680}}, true},
        // 880..1029 waits; its rest shows the series moved by two since the newest page, so the
        // bar after the waiting ones is asked from below them (the bar the newest of them was,
        // less the move seen and one more for a bar opening meanwhile).
        {"first 150, moving", HistoryCounting::firstItems(150), {{880, 1080}, {1030, 1079}, {1025, 1030}, {729, 878}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto all = series(c.moving ? 1500 : 600);
        SeriesServer server(all, c.counting, c.moving ? std::optional(HistoryKeeping{1200, 100, 1}) : std::nullopt);
        const Paged paged = pageBack(server, 201, 120);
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
         [&](const Ask& ask) {
             return answer(ask.begin, ask.end, static_cast<std::size_t>(ask.begin),
                           std::vector<_tKLine>(all.begin() + 280, all.begin() + 430));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryPaging paging(201);
        paging.start(HistoryBars::of(*answer(-1, 120, 480, newest)), 120);
        if (c.afterAShortPage) {
            const auto shortPage = served(all, HistoryCounting::firstItems(150), 280, 480);
            ASSERT_EQ(*paging.next(), (Ask{280, 480}));
            EXPECT_TRUE(paging.take(*shortPage, all[480].time).joined.empty());
            EXPECT_TRUE(paging.pageUnderway());
        }
        const HistoryPaging::Taken taken = paging.take(*c.answer(*paging.next()), all[480].time);
        EXPECT_TRUE(taken.joined.empty());
        EXPECT_TRUE(paging.ended());
        EXPECT_FALSE(paging.next().has_value());
    }
}


// A server that keeps only its newest bars and numbers them from the oldest it keeps, while
// bars open between the requests (after every answer, or every third): each that opens
// numbers every bar one lower. Whatever way it cuts a page, paging reaches the oldest bar it
// keeps, every bar between held once and joined with no hole, no bar named by more than two
// requests and the whole series never asked.
TEST(HistoryPaging, ASeriesThatMovesWhileItIsPagedIsHeldWholeFromTheOldestBarKept) {
    struct Sizes {
        std::size_t bars;  // the series, its last `ahead` bars opening while it is paged
        std::size_t kept;
        int32_t pageItems;
        int32_t newestAsked;
        HistoryPaging::PageSpan span = HistoryPaging::PageSpan::UpToTheCap;
    };
    const Sizes sizes[] = {{1500, 1200, 201, 120},
                           {700, 1200, 201, 120},
                           {1500, 1200, 2001, 255, HistoryPaging::PageSpan::Whole},
                           {6000, 5000, 2001, 255, HistoryPaging::PageSpan::Whole}};
    const std::vector<HistoryCounting> ways{HistoryCounting::AsAsked, HistoryCounting::Inclusive,
                                           HistoryCounting::firstItems(100), HistoryCounting::firstItems(150),
                                           HistoryCounting::EndExclusive, {false, 100, true}, {false, 150, true}};
    for (const HistoryCounting& counting : ways) {
        for (const Sizes& size : sizes) {
            for (const std::size_t every : {1u, 3u}) {
                SCOPED_TRACE(caseName(counting, size.bars, size.pageItems, size.span) + ", keeping " +
                             std::to_string(size.kept) + ", a bar opening after every " + std::to_string(every) +
                             " answers");
                const auto all = series(size.bars);
                SeriesServer server(all, counting, HistoryKeeping{size.kept, 100, every});
                const Paged paged = pageBack(server, size.pageItems, size.newestAsked, size.span);
                ASSERT_FALSE(paged.held.empty());
                const std::size_t oldest = server.indexOf(paged.held.front());
                EXPECT_EQ(oldest, server.oldestKept()) << "the oldest bar kept when paging ended";
                ASSERT_LE(oldest + paged.held.size(), all.size());
                EXPECT_TRUE(paged.held == std::vector<_tKLine>(all.begin() + static_cast<std::ptrdiff_t>(oldest),
                                                               all.begin() + static_cast<std::ptrdiff_t>(oldest + paged.held.size())))
                    << "every bar from the oldest kept, once";
                EXPECT_EQ(paged.held.back(), all[all.size() - 100 - 1]) << "up to the newest of the first answer";
                EXPECT_TRUE(paged.joinedWithoutHole);
                // A bar the newest page named and a cap left out is named by the pages that fetch
                // it too: twice where two of them meet, as the series moves the items between them.
                // A cap the newest page does not show comes with an older page whose answer cannot
                // tell whether the series moved: where its gap meets the bars held, a bar is
                // named once more.
                const bool capShownLate = counting.firstItemsOnly && *counting.firstItemsOnly >= std::size_t(size.newestAsked);
                const int most = (counting.firstItemsOnly && counting.endExclusive) || capShownLate ? 3 : 2;
                for (std::size_t bar = 0; bar < all.size(); ++bar)
                    EXPECT_LE(paged.timesAsked[bar], most + (server.namedUnsentByNewest(bar) ? 1 : 0)) << bar;
                for (const Ask& ask : paged.asked) EXPECT_FALSE(ask.begin == 0 && ask.end == 0) << "the whole series asked";
            }
        }
    }
}

// An answer holding none of the items asked (the items before the range, or after it) is no
// page of them: nothing of it joins and the same request is asked again; the third in a row
// ends the paging. The right answer after such one joins with no hole.
TEST(HistoryPaging, AnAnswerOfAnotherRangeIsAskedAgainAndNeverJoined) {
    const auto all = series(600);
    const std::vector<_tKLine> newest(all.end() - 120, all.end());
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TQuoteHisV3>(const Ask&)> answer;
    };
    const Case cases[] = {
        {"items before the range",
         [&](const Ask& ask) { return answer(ask.begin, ask.end, 100, std::vector<_tKLine>(all.begin() + 100, all.begin() + 200)); }},
        {"items after the range",
         [&](const Ask& ask) {
             const auto from = all.begin() + ask.end + 1;
             return answer(ask.begin, ask.end, static_cast<std::size_t>(ask.end + 1), std::vector<_tKLine>(from, from + 30));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryPaging paging(201);
        paging.start(HistoryBars::of(*answer(-1, 120, 480, newest)), 120);
        const Ask asked = *paging.next();
        for (int again = 0; again < HistoryPaging::kFruitlessAnswers; ++again) {
            EXPECT_TRUE(paging.take(*c.answer(asked), all[480].time).joined.empty());
            ASSERT_FALSE(paging.ended());
            EXPECT_EQ(*paging.next(), asked) << "asked again";
        }
        const HistoryPaging::Taken taken = paging.take(*served(all, HistoryCounting::AsAsked, asked.begin, asked.end), all[480].time);
        ASSERT_FALSE(taken.joined.empty());
        EXPECT_EQ(taken.joined.back(), all[479]);
        EXPECT_TRUE(taken.joined == std::vector<_tKLine>(all.begin() + asked.begin, all.begin() + 480));

        HistoryPaging strayed(201);
        strayed.start(HistoryBars::of(*answer(-1, 120, 480, newest)), 120);
        for (int again = 0; again <= HistoryPaging::kFruitlessAnswers; ++again)
            EXPECT_TRUE(strayed.take(*c.answer(*strayed.next()), all[480].time).joined.empty());
        EXPECT_TRUE(strayed.ended());
    }
}

}  // namespace
}  // namespace nuvela::history_paging_test
