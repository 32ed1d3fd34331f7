// The paging window and the quote store of the price table, without a server: which rows
// are asked for, when scrolling asks again, and which quote a delivered record or push
// reaches when futures and stocks share code indexes.
#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quotelist/PriceTablePaging.h"
#include "quotelist/PriceTableRecords.h"
#include "MessageFrames.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

struct WindowCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    int topRow;
    int pageRows;
    int rowCount;
    // First row and number of rows, not first and last row.
    PriceTableWindow expected;
};

class PagingWindowTest : public ::testing::TestWithParam<WindowCase> {};

// The expected windows start half a page above the top row, span two pages and are cut at both
// ends of the list. Top row 75 with 20 rows a page starts at 75 - 10 = 65, where 35 of the 40 rows
// are left in a list of 100.
TEST_P(PagingWindowTest, CoversTwoPagesAroundTheTopRowWithinTheList) {
    const WindowCase& c = GetParam();
    EXPECT_EQ(PriceTablePaging::window(c.topRow, c.pageRows, c.rowCount), c.expected);
}

// Top row 4 would start at -6: the start is raised to 0 and the length stays 40. With 21 rows a
// page the half is 10, giving start 20 and length 42; with one row it is 0, so the window starts
// at the top row itself.
INSTANTIATE_TEST_SUITE_P(
    Windows, PagingWindowTest,
    ::testing::Values(WindowCase{"NearTheEndIsShortened", 75, 20, 100, {65, 35}},
                      WindowCase{"NearTheTopStartsAtRowZero", 4, 20, 100, {0, 40}},
                      WindowCase{"OddPageHalvesTruncated", 30, 21, 100, {20, 42}},
                      WindowCase{"ShortListWhole", 0, 20, 7, {0, 7}},
                      WindowCase{"EmptyList", 0, 20, 0, {0, 0}},
                      WindowCase{"OneRowPage", 10, 1, 100, {10, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first argument is the top row now, the second the one compared with. Their distance must be
// greater than half a page, rounded down, in either direction.
TEST(PagingTest, ScrollingAsksAgainOnlyPastHalfAPageAndRowsFitAtLeastOne) {
    EXPECT_FALSE(PriceTablePaging::movedFarEnough(10, 0, 20)) << "exactly half a page";
    EXPECT_TRUE(PriceTablePaging::movedFarEnough(11, 0, 20));
    EXPECT_TRUE(PriceTablePaging::movedFarEnough(0, 11, 20)) << "upwards too";
    EXPECT_FALSE(PriceTablePaging::movedFarEnough(5, 0, 11)) << "half of 11 is 5";
    // A partly visible row does not count: 524 / 25 leaves 24 pixels over and still gives 20.
    EXPECT_EQ(PriceTablePaging::pageRows(500, 25), 20);
    EXPECT_EQ(PriceTablePaging::pageRows(524, 25), 20);
    EXPECT_EQ(PriceTablePaging::pageRows(10, 25), 1) << "a table too low for one row still pages by one";
    EXPECT_EQ(PriceTablePaging::pageRows(-30, 25), 1);
}

// ---- the quote store

ProductPtr product(int32_t type, uint32_t codeIndex) {
    // Kind and code index are enough here, because the store files quotes under these two.
    auto p = std::make_shared<ProductCodeV3>();
    p->setProductCodeType(type);
    p->setCodeIndex(codeIndex);
    return p;
}

TCurrentHQ quote(int64_t codeIndex, int64_t last) {
    _tCurrentHQ data;
    data.CodeIndex = codeIndex;
    data.Last_Price = last;
    return TCurrentHQ(data);
}

// Builds the frame a server would send and parses it, so that applyPush gets values that have been
// through the wire format.
std::shared_ptr<TQuoteZipHQV3> parsedPush(int hour, int minute, int second, const std::vector<TSingleHQV3>& items) {
    return MessageFrames::parsed<TQuoteZipHQV3>(QuoteReplyFrames::fieldPush(hour, minute, second, items));
}

class PriceTableRecordsTest : public ::testing::Test {
protected:
    // Row 3 is neither a future nor a stock. Row 4 repeats row 1 as a separate object, so sharing
    // a quote has to go by kind and code index, not by pointer.
    void SetUp() override {
        // Row 1 and row 2 share code index 5: one future, one stock.
        records.setRows({product(ProductCodeV3::kFutures, 4), product(ProductCodeV3::kFutures, 5),
                         product(ProductCodeV3::kStocks, 5), product(7, 9), product(ProductCodeV3::kFutures, 5)});
    }
    PriceTableRecords records;
};

TEST_F(PriceTableRecordsTest, QuotesAreFiledUnderTheKindOfTheirClientAndOnlyForShownProducts) {
    EXPECT_EQ(records.storeRecords(ProductCodeV3::kFutures, {quote(5, 1005), quote(4, 1004), quote(77, 1)}), 2)
        << "code 77 is not among the rows: an answer for an earlier list";
    EXPECT_EQ(records.storeRecords(ProductCodeV3::kStocks, {quote(5, 5005)}), 1);
    ASSERT_TRUE(records.recordAt(1));
    ASSERT_TRUE(records.recordAt(2));
    EXPECT_EQ(records.recordAt(1)->_currentHQ().Last_Price, 1005);
    EXPECT_EQ(records.recordAt(2)->_currentHQ().Last_Price, 5005);
    EXPECT_EQ(records.recordAt(4), records.recordAt(1)) << "the same product twice shares its quote";
    EXPECT_EQ(records.recordAt(3), nullptr) << "a product of another kind never gets a quote";
    EXPECT_EQ(records.rowOf(ProductCodeV3::kFutures, 5), 1) << "the first row of the product";
    // Five rows but three quotes: futures 4 and 5 and stock 5.
    EXPECT_EQ(records.recordCount(), 3u);

    // A quote handed out keeps following: a later snapshot updates it in place.
    const auto held = records.recordAt(2);
    // The pointer was fetched before this call, so it shows the new price only if the stored
    // object is changed and not replaced.
    records.storeRecords(ProductCodeV3::kStocks, {quote(5, 5100)});
    EXPECT_EQ(held->_currentHQ().Last_Price, 5100);

    // Future 4 is in the old list and the new one, yet its quote goes too.
    records.setRows({product(ProductCodeV3::kFutures, 4)});
    EXPECT_EQ(records.recordCount(), 0u) << "a new list drops every quote";
}

TEST_F(PriceTableRecordsTest, PushesChangeOnlyTheQuoteOfTheirKindAndReportShownRows) {
    // Both kinds need a quote for code 5; with only one of them the push could not land on the
    // wrong one.
    records.storeRecords(ProductCodeV3::kFutures, {quote(5, 1005)});
    records.storeRecords(ProductCodeV3::kStocks, {quote(5, 5005)});

    // The changes come back in the order of the pushed fields, each with its row. Code 4 is a row,
    // but a future's, so a push of the stock side finds no quote for it.
    const auto changes = records.applyPush(ProductCodeV3::kStocks,
                                           *parsedPush(9, 30, 5, {TSingleHQV3(5, QuoteFieldId::kLast, 5010),
                                                                  TSingleHQV3(4, QuoteFieldId::kLast, 1),
                                                                  TSingleHQV3(5, QuoteFieldId::kVolume, -1)}));
    EXPECT_EQ(changes, (std::vector<PriceTableRecords::Change>{{2, QuoteFieldId::kLast}, {2, QuoteFieldId::kVolume}}))
        << "code 4 has no stock quote: ignored";
    EXPECT_EQ(records.recordAt(2)->_currentHQ().Last_Price, 5010);
    // The 32 bits of -1 read as unsigned are 2^32 - 1.
    EXPECT_EQ(records.recordAt(2)->_currentHQ().Accept_Vol, 4294967295) << "volumes are unsigned on the wire";
    EXPECT_EQ(records.recordAt(1)->_currentHQ().Last_Price, 1005) << "the future with the same code is untouched";
    // The remainder leaves out the day and keeps the time of day, here 34205 seconds.
    EXPECT_EQ(records.recordAt(2)->_currentHQ().UpdateTime % 86400, 9 * 3600 + 30 * 60 + 5);
}

TEST_F(PriceTableRecordsTest, PlaceholdersTakePushesBeforeTheirSnapshot) {
    // Without a placeholder the push below would find no quote and be ignored.
    records.addPlaceholders(2);
    ASSERT_TRUE(records.recordAt(0));
    EXPECT_EQ(records.recordAt(0)->_currentHQ().CodeIndex, 4);
    // Row 1 has a placeholder for future 5, but stock 5 in row 2 does not share it.
    EXPECT_EQ(records.recordAt(2), nullptr) << "only the first two rows";
    const auto changes =
        records.applyPush(ProductCodeV3::kFutures, *parsedPush(10, 0, 0, {TSingleHQV3(4, QuoteFieldId::kLast, 999)}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(records.recordAt(0)->_currentHQ().Last_Price, 999);
}

}  // namespace
}  // namespace nuvela
