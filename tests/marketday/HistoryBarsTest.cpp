// The bars of a history answer as every page takes them: oldest first, one bar per time
// (the later in the answer), only those before the bars held for an older page, every bar
// of the newest page however the server counted it, and no more than a range holds, the
// newest of them; and the first item the kept bars start from, from which paging goes on.
// The answers are real reply frames read by the request's own parser.
#include "marketday/HistoryBars.h"

#include "quote/Vesk3Context.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "support/RecordPrinting.h"
#include "support/protocol/HistoryFaults.h"
#include "support/protocol/HistoryRange.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Named apart: the market day's cases are compiled together.
namespace nuvela::history_bars_test {
namespace {

constexpr int64_t kNine = 3'974'400'000 - 3'974'400'000 % 86400 + 9 * 3600;

_tKLine bar(int64_t minute, int64_t close) {
    return {kNine + 60 * minute, close, close + 5, close - 5, close, 100, 10 + minute, 1000, close, 0};
}

// Minute bars 0..count-1, bar i closing at 5000 + i.
std::vector<_tKLine> series(int64_t count) {
    std::vector<_tKLine> bars;
    for (int64_t i = 0; i < count; ++i) bars.push_back(bar(i, 5000 + i));
    return bars;
}

// The request begin..end answered with `bars` from item `offset`.
std::unique_ptr<TQuoteHisV3> answer(int32_t begin, int32_t end, int32_t offset, const std::vector<_tKLine>& bars) {
    auto request = std::make_unique<TQuoteHisV3>();
    request->set_hisKind(2);
    request->set_beginIndex(begin);
    request->set_endIndex(end);
    auto context = std::make_shared<Vesk3Context>();
    context->set_reader(std::make_shared<Vesk3Reader>(
        Vesk3StreamBuffer::inputBufferWithData(QuoteReplyFrames::historyReply(2, 0, 7, offset, HistorySeries(bars)))));
    request->receiveContext(context);
    return request;
}

std::vector<std::pair<int64_t, int64_t>> minutesAndCloses(const std::vector<_tKLine>& bars) {
    std::vector<std::pair<int64_t, int64_t>> kept;
    for (const _tKLine& each : bars) kept.emplace_back((each.time - kNine) / 60, each.closePrice);
    return kept;
}

TEST(HistoryBars, OneBarPerTimeOldestFirstAndEveryBarThatCanBelongToThePage) {
    using Kept = std::vector<std::pair<int64_t, int64_t>>;
    struct Case {
        const char* name;
        int32_t begin, end, offset;
        std::vector<_tKLine> bars;
        std::optional<int64_t> before;  // minute of the oldest bar held
        Kept kept;
        int64_t firstItem;
        bool ofAnotherRange = false;
    };
    const Case cases[] = {
        {"the newest bars as sent", -1, 3, 7, {bar(7, 1), bar(8, 2), bar(9, 3)}, {}, {{7, 1}, {8, 2}, {9, 3}}, 7},
        {"a bar twice, the later stays", -1, 3, 7, {bar(7, 1), bar(8, 2), bar(8, 4), bar(9, 3)}, {},
         {{7, 1}, {8, 4}, {9, 3}}, 7},
        {"newest first", -1, 3, 7, {bar(9, 3), bar(8, 2), bar(7, 1)}, {}, {{7, 1}, {8, 2}, {9, 3}}, 7},
        {"stray older bars at the end", -1, 3, 7, {bar(7, 1), bar(8, 2), bar(9, 3), bar(2, 8), bar(3, 9)}, {},
         {{7, 1}, {8, 2}, {9, 3}}, 7},
        {"the newest counted with the end item too", -1, 3, 6, {bar(6, 0), bar(7, 1), bar(8, 2), bar(9, 3)}, {},
         {{6, 0}, {7, 1}, {8, 2}, {9, 3}}, 6},
        {"the newest counted with the end item, a bar twice", -1, 3, 6,
         {bar(6, 0), bar(7, 1), bar(7, 5), bar(8, 2), bar(9, 3)}, {}, {{6, 0}, {7, 5}, {8, 2}, {9, 3}}, 6},
        {"the newest counted with the end item, stray older bars at the end", -1, 3, 6,
         {bar(6, 0), bar(7, 1), bar(8, 2), bar(9, 3), bar(1, 8), bar(2, 9)}, {}, {{6, 0}, {7, 1}, {8, 2}, {9, 3}}, 6},
        {"fewer than asked", -1, 3, 8, {bar(8, 2), bar(9, 3)}, {}, {{8, 2}, {9, 3}}, 8},
        // In no order, a page is counted as asked: the item left out is asked with the next page.
        {"the newest counted with the end item, newest first", -1, 3, 6,
         {bar(9, 3), bar(8, 2), bar(7, 1), bar(6, 0)}, {}, {{7, 1}, {8, 2}, {9, 3}}, 7},
        {"the newest counted with the end item behind a later bar sent ahead", -1, 3, 6,
         {bar(9, 7), bar(6, 0), bar(7, 1), bar(8, 2), bar(9, 3)}, {}, {{7, 1}, {8, 2}, {9, 3}}, 7},
        {"an older page reaching into the bars held", 2, 6, 2,
         {bar(2, 1), bar(3, 2), bar(4, 3), bar(5, 4), bar(6, 5), bar(7, 6), bar(8, 7)}, 7,
         {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}}, 2},
        {"an older page with stray bars of an older range", 4, 6, 4, {bar(0, 9), bar(4, 1), bar(5, 2), bar(6, 3)}, 7,
         {{4, 1}, {5, 2}, {6, 3}}, 4},
        {"an older page that starts later than asked", 0, 6, 3, {bar(3, 1), bar(4, 2), bar(5, 3), bar(6, 4)}, 7,
         {{3, 1}, {4, 2}, {5, 3}, {6, 4}}, 3},
        {"an answer from before the range asked", 4, 6, 1,
         {bar(1, 1), bar(2, 2), bar(3, 9), bar(4, 3), bar(5, 4), bar(6, 5)}, 7, {{4, 3}, {5, 4}, {6, 5}}, 4},
        {"an answer from before the range asked, ending inside it", 4, 6, 2, {bar(2, 1), bar(3, 2), bar(4, 3)}, 7,
         {{4, 3}}, 4},
        {"an answer of items before the range asked", 4, 6, 0, {bar(0, 1), bar(1, 2), bar(2, 3)}, 7, {}, 4, true},
        {"an answer of items after the range asked", 2, 4, 5, {bar(5, 1), bar(6, 2)}, 7, {}, 2, true},
        {"the whole series", 0, 0, 0, {bar(0, 1), bar(1, 2), bar(1, 3), bar(2, 4)}, {}, {{0, 1}, {1, 3}, {2, 4}}, 0},
        {"an empty answer", -1, 120, 0, {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = answer(c.begin, c.end, c.offset, c.bars);
        const auto before = c.before ? std::optional<int64_t>(kNine + 60 * *c.before) : std::nullopt;
        const HistoryPage page = HistoryBars::of(*reply, before);
        EXPECT_EQ(minutesAndCloses(page.bars), c.kept);
        EXPECT_EQ(page.firstItem, c.firstItem);
        EXPECT_EQ(page.ofAnotherRange, c.ofAnotherRange);
    }
}

// Pages of a server that re-sends records, counting the newest items as asked or with the
// end item too, give the clean page's bars and the first item of the clean page.
struct ResentPage {
    HistoryFault fault;
    HistoryCounting counting;
};

void PrintTo(const ResentPage& page, std::ostream* out) { *out << page.fault << ", " << page.counting; }

class ResentBarPageTest : public ::testing::TestWithParam<ResentPage> {};

TEST_P(ResentBarPageTest, TheBarsAreThoseOfTheCleanPage) {
    const std::vector<_tKLine> all = series(1000);
    const HistoryRange newest = HistoryRange::select(all.size(), -1, 120, GetParam().counting);
    const std::vector<_tKLine> clean(all.begin() + static_cast<std::ptrdiff_t>(newest.offset), all.end());
    const auto offset = static_cast<int32_t>(newest.offset);
    const HistoryPage first = HistoryBars::of(*answer(-1, 120, offset, HistoryFaults::bars(GetParam().fault, all, newest, -1)));
    EXPECT_EQ(first.bars, clean);
    EXPECT_EQ(first.firstItem, offset);

    const HistoryRange older = HistoryRange::select(all.size(), 679, 879, GetParam().counting);
    const std::vector<_tKLine> cleanOlder(all.begin() + 679, all.begin() + 880);
    const HistoryPage page =
        HistoryBars::of(*answer(679, 879, 679, HistoryFaults::bars(GetParam().fault, all, older, 679)), all[880].time);
    EXPECT_EQ(page.bars, cleanOlder);
    EXPECT_EQ(page.firstItem, 679);
}

std::vector<ResentPage> resentPages() {
    std::vector<ResentPage> pages;
    for (const HistoryFault fault : HistoryFaults::barFaults()) {
        for (const HistoryCounting counting : {HistoryCounting::AsAsked, HistoryCounting::Inclusive})
            pages.push_back({fault, counting});
    }
    return pages;
}

INSTANTIATE_TEST_SUITE_P(HistoryBars, ResentBarPageTest, ::testing::ValuesIn(resentPages()), [](const auto& info) {
    return std::string(HistoryFaults::caseName(info.param.fault)) +
           (info.param.counting == HistoryCounting::Inclusive ? "CountedInclusively" : "CountedAsAsked");
});

}  // namespace
}  // namespace nuvela::history_bars_test
