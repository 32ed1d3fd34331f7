// Reply tables cannot take the memory: a row holds its cells in one text, a table keeps
// the title row and the first or the last rows up to its cap and counts the rest (a query
// shown last row first keeps the last: the newest), and a query moves its rows instead of
// copying them. The held memory of a million-row answer is measured.
#include "trade/TFindConsign.h"
#include "trade/TFindMoney.h"
#include "trade/TradeReplyTableReader.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <string>

namespace nuvela {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kHeapIsMeasurable = false;  // the sanitizers keep their own heap
#else
constexpr bool kHeapIsMeasurable = true;
#endif

// Bytes in use on the heap, the large blocks that malloc maps apart included.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST(CompactReplyRow, HoldsItsCellsInOneTextAndReadsThemBack) {
    TradeReplyRow row = {"cu2503", "", "买入", "76520.00"};
    EXPECT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0], "cu2503");
    EXPECT_EQ(row[1], "");
    EXPECT_EQ(row.back(), "76520.00");
    EXPECT_THROW(row.at(4), std::out_of_range);
    row.set(1, "上期所");
    EXPECT_EQ(row.cells(), (std::vector<std::string>{"cu2503", "上期所", "买入", "76520.00"}));
    row.push_back("");
    EXPECT_EQ(row.size(), 5u);
    EXPECT_EQ(row.back(), "");
    EXPECT_NE(std::find(row.begin(), row.end(), std::string("买入")), row.end());
    EXPECT_EQ(std::distance(row.begin(), row.end()), 5);
    EXPECT_EQ(row, TradeReplyRow(row.cells()));
    EXPECT_NE(row, (TradeReplyRow{"cu2503", "上期所", "买入", "76520.00"}));
    // A NUL cannot stand inside a cell: what follows it is dropped, not a new cell made.
    TradeReplyRow cut;
    cut.push_back(std::string_view("a\0b", 3));
    EXPECT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], "a");
    const TradeReplyRow none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.begin(), none.end());
}

using Keep = TradeReplyTableReader::Keep;

struct CapCase {
    const char* what;
    std::string reply;
    std::size_t maxRows;
    Keep keep;
    std::size_t rows;     // the table's, title row included
    std::size_t leftOut;
    std::vector<std::string> kept;  // cell 0 of the data rows kept, in order
};

class ReplyCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(ReplyCap, KeepsTheTitlesAndTheFirstOrTheLastRowsInOrderAndCountsTheRest) {
    const CapCase& c = GetParam();
    const TradeReplyRead read = TradeReplyTableReader::readBounded(c.reply, c.maxRows, c.keep);
    EXPECT_EQ(read.table.size(), c.rows);
    EXPECT_EQ(read.leftOut, c.leftOut);
    if (read.table.empty()) return;
    EXPECT_EQ(read.table[0][0], "t");
    std::vector<std::string> kept;
    for (std::size_t i = 1; i < read.table.size(); ++i) kept.emplace_back(read.table[i][0]);
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyCap,
    ::testing::Values(CapCase{"under the cap", "ok|t|1|2|", 3, Keep::First, 3, 0, {"1", "2"}},
                      CapCase{"at the cap", "ok|t|1|2|3|", 3, Keep::First, 4, 0, {"1", "2", "3"}},
                      CapCase{"one over", "ok|t|1|2|3|4|", 3, Keep::First, 4, 1, {"1", "2", "3"}},
                      CapCase{"many over, no final bar", "ok|t|1|2|3|4|5|6", 3, Keep::First, 4, 3, {"1", "2", "3"}},
                      CapCase{"cut by a NUL past the cap", std::string("ok|t|1|2|3|4|5\0|6|7|", 20), 3, Keep::First, 4, 2,
                              {"1", "2", "3"}},
                      CapCase{"a cap of none keeps the titles", "ok|t|1|2|", 0, Keep::First, 1, 2, {}},
                      // The newest (the last of the text), still in the text's order.
                      CapCase{"last: under the cap", "ok|t|1|2|", 3, Keep::Last, 3, 0, {"1", "2"}},
                      CapCase{"last: at the cap", "ok|t|1|2|3|", 3, Keep::Last, 4, 0, {"1", "2", "3"}},
                      CapCase{"last: one over", "ok|t|1|2|3|4|", 3, Keep::Last, 4, 1, {"2", "3", "4"}},
                      CapCase{"last: a whole turn over", "ok|t|1|2|3|4|5|6|", 3, Keep::Last, 4, 3, {"4", "5", "6"}},
                      CapCase{"last: many over, no final bar", "ok|t|1|2|3|4|5|6|7|8", 3, Keep::Last, 4, 5,
                              {"6", "7", "8"}},
                      CapCase{"last: a cap of one", "ok|t|1|2|3|", 1, Keep::Last, 2, 2, {"3"}},
                      CapCase{"last: cut by a NUL", std::string("ok|t|1|2|3|4|5\0|6|7|", 20), 3, Keep::Last, 4, 2,
                              {"3", "4", "5"}},
                      CapCase{"last: a cap of none keeps the titles", "ok|t|1|2|", 0, Keep::Last, 1, 2, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A reply of `rows` rows of `cells` one-byte cells after a status row and a title row.
std::string replyOf(std::size_t rows, std::size_t cells) {
    std::string row;
    for (std::size_t c = 0; c < cells; ++c) row += "7;";
    row += "|";
    std::string reply = "查询成功;|代码;数量;|";
    reply.reserve(reply.size() + rows * row.size());
    for (std::size_t r = 0; r < rows; ++r) reply += row;
    return reply;
}

TEST(BoundedReplyMemory, AMillionRowAnswerHoldsTheNewestTwentyThousandRowsAndLittleMore) {
    const std::optional<std::string> reply = replyOf(1'000'000, 2);  // 5 MB
    const std::size_t before = heapInUse();
    auto orders = std::make_unique<TFindConsign>();
    orders->receiveReply(reply);
    const std::size_t held = heapInUse() - before;
    ASSERT_TRUE(orders->respIsSuccess());
    EXPECT_EQ(orders->respData()->size(), TradeReplyTableReader::kMaxRows);
    EXPECT_EQ(orders->respLeftOut(), 1'000'000 - TradeReplyTableReader::kMaxRows);
    std::printf("a 1,000,000-row answer of %zu bytes holds %zu bytes once parsed (%zu bytes a kept row)\n",
                reply->size(), held, held / TradeReplyTableReader::kMaxRows);
    ::testing::Test::RecordProperty("heldBytes", std::to_string(held));
    if (kHeapIsMeasurable) {
        EXPECT_LT(held, 2u << 20) << "the parsed answer takes " << held << " bytes";
    }
    // Moved out, the rows are the same rows.
    const TradeReplyTable rows = orders->takeRespData();
    EXPECT_EQ(rows.size(), TradeReplyTableReader::kMaxRows);
}

TEST(BoundedReplyMemory, ManyCellsCostTheirBytesNotAnObjectEach) {
    // 20,000 rows of 100 one-byte cells: two million cells in 4 MB of text.
    const std::optional<std::string> reply = replyOf(TradeReplyTableReader::kMaxRows, 100);
    const std::size_t before = heapInUse();
    auto funds = std::make_unique<TFindMoney>();
    funds->receiveReply(reply);
    const std::size_t held = heapInUse() - before;
    ASSERT_TRUE(funds->respIsSuccess());
    EXPECT_EQ(funds->respData()->size(), TradeReplyTableReader::kMaxRows + 1);
    std::printf("2,000,000 cells in %zu bytes of answer hold %zu bytes once parsed\n", reply->size(), held);
    if (kHeapIsMeasurable) {
        EXPECT_LT(held, reply->size() * 2) << "the parsed answer takes " << held << " bytes";
    }
}

}  // namespace
}  // namespace nuvela
