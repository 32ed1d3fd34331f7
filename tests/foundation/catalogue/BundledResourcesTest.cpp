// The catalogue files that ship in the bundle load and assemble into a usable catalogue.
#include "CatalogueTestSupport.h"

#include "foundation/catalogue/CodeTableV3.h"
#include "platform/Bundle.h"
#include "platform/StringsTable.h"

#include <gtest/gtest.h>

#include <set>

namespace nuvela::cattest {
namespace {

// The shipped files are loaded afresh for each test, while the table itself works in a temporary
// directory, so nothing it stores there carries over to the next test.
class BundledResourcesTest : public ::testing::Test {
protected:
    BundledResourcesTest() : table(data.path()) {
        // The environment variable lets the test run point at the resources; without it the
        // bundle's own default stays. This has to precede both the strings reload and the table
        // load, which depend on the directory.
        if (const char* resources = std::getenv("NUVELA_RESOURCES")) Bundle::setResourceDirectory(resources);
        StringsTable::reload();
        table.load();
    }
    // Searches by ID because a market's position in the array need not equal it. The table keeps
    // ownership of the result, and an unknown ID gives null.
    const MarketV3* marketById(int32_t id) const {
        for (const auto& market : table.codeTableArray()) {
            if (market->MarketID() == id) return market.get();
        }
        return nullptr;
    }

    TempHome home;
    TempDir data;
    CodeTableV3 table;
};

TEST_F(BundledResourcesTest, HoldsTheSixFuturesExchangesAndTheTwoStockExchanges) {
    std::set<std::string> names;
    for (const auto& market : table.codeTableArray()) names.insert(market->MarketName());
    // Only presence is required, so further markets in the bundle do not fail the test.
    for (const char* exchange : {"上期所", "大商所", "郑商所", "中金所", "能源中心", "广期所", "上交所", "深交所"}) {
        EXPECT_TRUE(names.count(exchange)) << exchange;
    }
    ASSERT_NE(marketById(5), nullptr);
    ASSERT_NE(marketById(6), nullptr);
    for (const auto& market : table.codeTableArray()) {
        EXPECT_FALSE(market->productCodeArray().empty()) << market->MarketName();
        EXPECT_EQ(market->zone(), 8) << market->MarketName();
    }
}

TEST_F(BundledResourcesTest, EveryProductBelongsToAMarketWithTradingTimes) {
    // Lower bounds, so the lists may grow without a change here.
    EXPECT_GE(table.productCodeFutureArray().size(), 150u);
    EXPECT_GE(table.productCodeStockArray().size(), 100u);
    std::set<uint32_t> futureIndexes;
    for (const auto& product : table.productCodeFutureArray()) futureIndexes.insert(product->CodeIndex());
    // A set drops duplicates, so equal sizes prove that no two futures share an index. The set is
    // used again below for the stocks.
    EXPECT_EQ(futureIndexes.size(), table.productCodeFutureArray().size());
    for (const auto& product : table.productCodeArray()) {
        SCOPED_TRACE(product->Alias());
        // An index of -1 is what a product has before it is placed in a market.
        EXPECT_GE(product->marketIndexInArray(), 0);
        EXPECT_FALSE(product->Name().empty());
        EXPECT_FALSE(product->pinyin().empty());
        EXPECT_LE(product->Dot(), 3u);
        const PeriodPtr period = table.getTradeTimePeriodByProductCode(product);
        ASSERT_NE(period, nullptr);
        EXPECT_FALSE(period->array().empty());
        // Compares pointers: the product and the lookup must share one period object, not hold
        // equal copies.
        EXPECT_EQ(product->period(), period);
        if (product->productCodeType() == ProductCodeV3::kStocks) {
            EXPECT_EQ(futureIndexes.count(product->CodeIndex()), 0u);  // the two tables never share an index
            EXPECT_TRUE(ProductLookupIndex::isStockMarket(static_cast<int32_t>(product->Market())));
        }
    }
}

TEST_F(BundledResourcesTest, WellKnownProductsWithTheirSessions) {
    struct Case {
        const char* alias;
        const char* name;
        uint32_t dot;
        const char* firstStart;  // the first window opens the trading day
        const char* firstStop;
    };
    // The windows cover three patterns: a night session that ends the same evening, one that
    // passes midnight so that its stop reads earlier than its start (21:00 to 01:00), and products
    // that open only in the morning.
    const Case cases[] = {
        {"rb2505", "螺纹钢2505", 0, "21:00", "23:00"}, {"cu2505", "铜2505", 0, "21:00", "01:00"},
        {"au2506", "黄金2506", 2, "21:00", "02:30"},   {"sc2505", "原油2505", 1, "21:00", "02:30"},
        {"IF2503", "沪深300" "2503", 1, "09:30", "11:30"}, {"T2503", "十年期国债2503", 3, "09:30", "11:30"},
        {"SR505", "白糖505", 0, "21:00", "23:00"},     {"si2505", "工业硅2505", 0, "09:00", "10:15"},
        {"600519", "贵州茅台", 2, "09:30", "11:30"},   {"000001", "平安银行", 2, "09:30", "11:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        const ProductPtr product = table.getProductCodeV3ByAlias(c.alias);
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(product->Name(), c.name);
        EXPECT_EQ(product->Dot(), c.dot);
        const auto& windows = table.getTradeTimePeriodByProductCode(product)->array();
        EXPECT_EQ(windows.front()->start(), c.firstStart);
        EXPECT_EQ(windows.front()->stop(), c.firstStop);
        // Goes from alias to index and back. The product type is passed along to choose between
        // futures and stocks, and the result must be the very same object.
        EXPECT_EQ(table.getProductCodeV3ByTypedCodeIndex(product->productCodeType(),
                                                         static_cast<int32_t>(product->CodeIndex())),
                  product);
    }
    // The initials of 螺纹钢 are l, w and g; the digits of the name are kept.
    EXPECT_EQ(table.getProductCodeV3ByAlias("rb2505")->pinyin(), "lwg2505");
    // An exact count, so adding or removing a matching contract in the bundled files changes it.
    EXPECT_EQ(table.searchProduct("lwg").size(), 3u);
    EXPECT_EQ(table.getProductCodeV3ByCodeIndexForStock(
                  static_cast<int32_t>(table.getProductCodeV3ByAlias("600519")->CodeIndex()))->Alias(),
              "600519");
}

}  // namespace
}  // namespace nuvela::cattest
