/*
 * Checks how reply text becomes a table of cells and what is then done with such tables. Reading
 * drops the lead row, so a reply with titles gives a table that starts with them; the head and
 * body split takes that row off, and the formatter goes by it to pick the wording of a column. The
 * grouping of product codes and the field maps by index are tested on input of their own. The
 * functions are called directly with literals, so no client or login is needed.
 */
#include "trade/RequestTrade.h"
#include "trade/TableFormater.h"
#include "trade/TradeReturnDataFormater.h"

#include <gtest/gtest.h>

#include <map>

namespace nuvela {
namespace {

struct TableCase {
    const char* what;
    std::optional<std::string> reply;
    TradeReplyTable expected;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it must stay beside
// TableCase; without it a failing case would be shown as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.what; }


class ReplyTableReading : public ::testing::TestWithParam<TableCase> {};

TEST_P(ReplyTableReading, GivesTheRowsAfterTheLeadRow) {
    EXPECT_EQ(RequestTrade::readTableRaw(GetParam().reply), GetParam().expected);
}

// Bars end rows and semicolons separate cells, so "a;b;" gives a, b and an empty third cell. Text
// without a bar is all lead row and gives no rows, just like an absent reply. "x|y" gains an empty
// last cell that "x|y|" does not, while text stopped by a NUL gives c alone. A cell keeps two
// characters after its first point: 10.125 becomes 10.12 and 2012.05.03 becomes 2012.05. The NUL
// case passes its length of 12, since a string built from the bare literal would already end at
// the NUL.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTableReading,
    ::testing::Values(
        TableCase{"absent", std::nullopt, {}},
        TableCase{"empty", "", {}},
        TableCase{"a refusal without rows", "失败", {}},
        TableCase{"transport failure text", "network error", {}},
        TableCase{"lead row, titles, two rows, trailing separators",
                  "t1;t2;|a;b;|c;d;|",
                  {{"a", "b", ""}, {"c", "d", ""}}},
        TableCase{"lead row and titles only", "t1;t2;|a;b;|", {{"a", "b", ""}}},
        TableCase{"no final bar gets a last cell", "x|y", {{"y", ""}}},
        TableCase{"final bar ends the last row", "x|y|", {{"y"}}},
        TableCase{"two bars", "||", {{""}}},
        TableCase{"line break after the last bar is a row of its own", "h|a;|\n", {{"a", ""}, {"\n", ""}}},
        TableCase{"cells cut two characters after the first point",
                  "h|10.125;abc.defg;2012.05.03;7.;|",
                  {{"10.12", "abc.de", "2012.05", "7.", ""}}},
        TableCase{"short decimals stay", "h|12.5;3.14;|", {{"12.5", "3.14", ""}}},
        TableCase{"the cut counts characters, not bytes", "h|单价.元每手;|", {{"单价.元每", ""}}},
        TableCase{"a NUL ends the text", std::string("h|a;b|c\0d;e|", 12), {{"a", "b"}, {"c"}}},
        TableCase{"UTF-8 titles and cells", "lead|代码;名称;|cu1209;铜;|", {{"代码", "名称", ""}, {"cu1209", "铜", ""}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The head is taken off before the body is reversed, so r0 appears in neither order. An empty
// table has no head at all, which is not the same as an empty row.
TEST(ReplyTableSplit, HeadAndBodyInReplyOrderOrReversed) {
    const TradeReplyTable table = {{"r0"}, {"r1"}, {"r2"}, {"r3"}};
    EXPECT_EQ(RequestTrade::_getHeadOfTable(table), TradeReplyRow{"r0"});
    EXPECT_EQ(RequestTrade::_getBodyOfTable(table, false), (TradeReplyTable{{"r1"}, {"r2"}, {"r3"}}));
    EXPECT_EQ(RequestTrade::_getBodyOfTable(table, true), (TradeReplyTable{{"r3"}, {"r2"}, {"r1"}}));

    EXPECT_EQ(RequestTrade::_getHeadOfTable({}), std::nullopt);
    EXPECT_TRUE(RequestTrade::_getBodyOfTable({{"only"}}, true).empty());
    EXPECT_TRUE(RequestTrade::_getBodyOfTable({}, false).empty());
}

TEST(ReplyTableFormatting, WordsTheCodedColumnsByTitle) {
    TableFormater formater;
    RequestTrade::initTableFormater(formater);
    TradeReplyTable table = {
        {"代码", "买卖", "开平", "状态"},
        {"cu1209", "1", "1", "n"},
        {"cu1209", "2", "2", "s"},
        {"ag1212", "1", "4", "a"},
        {"ag1212", "2", "1", "p"},
        {"IF1206", "9", "3", "c"},  // codes with no word stay
        {"IF1206", "1", "2", "f"},
        {"x", "2", "1", "m"},
        {"x", "1", "1", "q"},
        {"x", "1", "1", "d"},
        {"x", "1", "1", "b"},
        {"x", "1", "1", "x"},
        {"short", "2"},  // a short row keeps its length
    };
    // The table is changed in place. The same code gets its word from the title above it: 1
    // becomes 买入 under 买卖 but 开仓 under 开平.
    formater.formatTable(table);
    const TradeReplyTable expected = {
        {"代码", "买卖", "开平", "状态"},
        {"cu1209", "买入", "开仓", "等待报入"},
        {"cu1209", "卖出", "平仓", "正在申报"},
        {"ag1212", "买入", "平今仓", "已报入"},
        {"ag1212", "卖出", "开仓", "部分成交"},
        {"IF1206", "9", "3", "全部成交"},
        {"IF1206", "买入", "平仓", "正在撤销"},
        {"x", "卖出", "开仓", "系统撤销"},
        {"x", "买入", "开仓", "用户撤销"},
        {"x", "买入", "开仓", "已撤销"},
        {"x", "买入", "开仓", "部成部撤"},
        {"x", "买入", "开仓", "x"},
        {"short", "卖出"},
    };
    EXPECT_EQ(table, expected);
}

TEST(ReplyTableFormatting, TitlesOnlyOrEmptyTablesStayAsTheyAre) {
    TableFormater formater;
    RequestTrade::initTableFormater(formater);
    TradeReplyTable titles = {{"买卖", "状态"}};
    formater.formatTable(titles);
    EXPECT_EQ(titles, (TradeReplyTable{{"买卖", "状态"}}));
    TradeReplyTable empty;
    formater.formatTable(empty);
    EXPECT_TRUE(empty.empty());
    // A missing title and a title without wording both give null, so a caller has to check before
    // using the formatter.
    EXPECT_EQ(formater.getCellFormaterByTitle(std::nullopt), nullptr);
    EXPECT_EQ(formater.getCellFormaterByTitle("成交价"), nullptr);
}

class CodeTableGrouping : public ::testing::Test {
protected:
    CodeTableGrouping() {
        for (const char* alias : {"cu1209", "al1209", "ag1212", "IF1206", "rb1210"}) {
            auto product = std::make_shared<ProductCodeV3>();
            product->setAlias(alias);
            products_[alias] = product;
        }
        // Holds a pointer to the fixture, so it must not be used after the test ends. An alias
        // outside the five gives null.
        lookup_ = [this](const std::string& alias) {
            const auto found = products_.find(alias);
            return found == products_.end() ? nullptr : found->second;
        };
    }

    // The code stands in the first cell and the market name in the sixth; the cells between are
    // filler.
    static TradeReplyRow row(const char* code, const char* market) { return {code, "n", "1", "2", "3", market}; }
    std::vector<std::string> aliases(const MarketPtr& market) const {
        std::vector<std::string> list;
        for (const auto& product : market->productCodeArray()) list.push_back(product->Alias());
        return list;
    }

    std::map<std::string, ProductPtr> products_;
    RequestTrade::ProductLookup lookup_;
};

// Only neighbouring rows are joined: 上期所 comes back after 中金所 and opens a third group instead of
// adding ag1212 to the first.
TEST_F(CodeTableGrouping, RunsOfEqualMarketNamesMakeGroups) {
    const TradeReplyTable table = {
        row("cu1209", "上期所"), row("al1209", "上期所"), row("IF1206", "中金所"), row("ag1212", "上期所"),
    };
    const auto markets = RequestTrade::readCodeTable(table, lookup_);
    ASSERT_EQ(markets.size(), 3u);
    EXPECT_EQ(markets[0]->MarketName(), "上期所");
    EXPECT_EQ(aliases(markets[0]), (std::vector<std::string>{"cu1209", "al1209"}));
    EXPECT_EQ(markets[1]->MarketName(), "中金所");
    EXPECT_EQ(aliases(markets[1]), (std::vector<std::string>{"IF1206"}));
    EXPECT_EQ(markets[2]->MarketName(), "上期所");
    EXPECT_EQ(aliases(markets[2]), (std::vector<std::string>{"ag1212"}));
}

// The place of an empty market name matters: rb1210 is in the catalogue but comes before any group
// and is dropped, while IF1206 after 上期所 opens a group with an empty name. The unknown zz9999
// leaves no empty 大商所 group behind.
TEST_F(CodeTableGrouping, UnknownCodesShortRowsAndUngroupedLeadersAreLeftOut) {
    const TradeReplyTable table = {
        row("rb1210", ""),                      // no market name before the first group
        {"代码", "状态", "a", "b", "c", "市场"},  // a title row names no product
        row("zz9999", "大商所"),                // not in the catalogue
        {"cu1209", "n", "1"},                    // too short to carry a market name
        row("al1209", "上期所"),
        row("IF1206", ""),                       // an empty name after a group is a new group
    };
    const auto markets = RequestTrade::readCodeTable(table, lookup_);
    ASSERT_EQ(markets.size(), 2u);
    EXPECT_EQ(markets[0]->MarketName(), "上期所");
    EXPECT_EQ(aliases(markets[0]), (std::vector<std::string>{"al1209"}));
    EXPECT_EQ(markets[1]->MarketName(), "");
    EXPECT_EQ(aliases(markets[1]), (std::vector<std::string>{"IF1206"}));
}

// Indexes 0 to 99 can be mapped. Outside them mapping does nothing and formatting returns the
// value unchanged, as it does for a value without an entry.
TEST(TradeReturnFieldMaps, MapByIndexAndIgnoreIndexesOutOfRange) {
    TradeReturnDataFormater formater;
    formater.mapCellIndex(3, "1", "one");
    formater.mapCellIndex(99, "z", "last");
    formater.mapCellIndex(100, "z", "beyond");
    formater.mapCellIndex(-1, "z", "negative");
    EXPECT_EQ(formater.formatCellIndex(3, "1"), "one");
    EXPECT_EQ(formater.formatCellIndex(3, "2"), "2");
    EXPECT_EQ(formater.formatCellIndex(0, "1"), "1") << "indexes below a mapped one have empty maps";
    EXPECT_EQ(formater.formatCellIndex(99, "z"), "last");
    EXPECT_EQ(formater.formatCellIndex(100, "z"), "z");
    EXPECT_EQ(formater.formatCellIndex(-1, "z"), "z");
}

}  // namespace
}  // namespace nuvela
