// Searches, lookups by code index (typed, first in list order) and the user's reordering.
#include "CatalogueFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace nuvela::cattest {
namespace {

using Aliases = std::vector<std::string>;

// A small catalogue, loaded once per test, with the overlaps the lookups have to settle: code
// index 1 belongs to a future and a stock, and 7 to two futures of market 2. Markets are addressed
// by position, not by ID: positions 0 to 3 are the markets with IDs 1, 2, 5 and 6.
class CodeTableQueryTest : public ::testing::Test {
protected:
    CodeTableQueryTest()
        : fixture(kFourMarketsXml,
                  {future(1, 1, "铜2505", "a"), future(2, 1, "铝2505", "b"), future(3, 1, "锌2505", "c"),
                   future(4, 1, "镍2505", "d"), future(5, 1, "白银2506", "AG2506"), future(7, 2, "玉米2505", "c7first"),
                   future(7, 2, "玉米2509", "c7second"), future(8, 2, "豆粕2505", "m2505", 2)},
                  {stock(1, 5, "浦发银行", "600000"), stock(1005, 5, "安钢股份", "600569"),
                   stock(1001, 6, "平安银行", "000001")}) {
        fixture.load();
    }
    CodeTableV3& table() { return *fixture.table; }
    // Checked access with at() turns a wrong position into an exception, and so into a failed
    // test.
    Aliases market(int32_t i) { return aliasesOf(table().codeTableArray().at(static_cast<std::size_t>(i))->productCodeArray()); }
    Aliases subMarket(int32_t i, int32_t k) {
        return aliasesOf(table().codeTableArray().at(static_cast<std::size_t>(i))->subMarketArray().at(
            static_cast<std::size_t>(k))->array());
    }
    ProductPtr byAlias(const std::string& alias) { return table().getProductCodeV3ByAlias(alias); }

    CatalogueFixture fixture;
};

TEST_F(CodeTableQueryTest, LookupsByCodeIndexAreTypedAndGiveTheFirstInListOrder) {
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(1)->Alias(), "a");  // market 1 comes before market 5
    EXPECT_EQ(table().getProductCodeV3ByCodeIndexForFuture(1)->Alias(), "a");
    EXPECT_EQ(table().getProductCodeV3ByCodeIndexForStock(1)->Alias(), "600000");
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kFutures, 1)->Alias(), "a");
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kStocks, 1)->Alias(), "600000");
    // Code index 2 exists as a future alone, so the stock lookups must not fall back to it.
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kStocks, 2), nullptr);
    EXPECT_EQ(table().getProductCodeV3ByCodeIndexForStock(2), nullptr);
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(7)->Alias(), "c7first");
    // -1 is taken as the largest 32-bit index, which no product has here. 70000 is beyond the 16
    // bits a record can store, so no code-table file can supply it.
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(-1), nullptr);
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(70000), nullptr);
}

// The lookups follow the current list order, so they must be rebuilt after each move. Once
// c7second is moved above c7first, code index 7 gives c7second, typed or not.
TEST_F(CodeTableQueryTest, ReorderingChangesWhichDuplicateComesFirst) {
    table().moveUpProductCodeV3(1, 1);
    EXPECT_EQ(market(1), (Aliases{"c7second", "c7first", "m2505"}));
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(7)->Alias(), "c7second");
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kFutures, 7)->Alias(), "c7second");
}

// A product of neither type (a damaged archive may name one) is found by its own type only,
// and still counts for the untyped lookups.
TEST_F(CodeTableQueryTest, AProductOfAnotherTypeIsFoundByThatTypeOnly) {
    // Changing the product alone does not refresh the lookups, hence the unrelated move in market
    // position 1 that follows.
    byAlias("d")->setProductCodeType(2);
    table().moveUpProductCodeV3(1, 1);  // any change of the lists rebuilds the lookups
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(2, 4)->Alias(), "d");
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kFutures, 4), nullptr);
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(2, 1), nullptr);
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(3, 4), nullptr);
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(4)->Alias(), "d");
    // Still found here although its type is no longer kFutures, so this lookup does not go by the
    // type field as the typed one does.
    EXPECT_EQ(table().getProductCodeV3ByCodeIndexForFuture(4)->Alias(), "d");
}

// The largest code index (a damaged archive may name one; -1 as the lookups take it) is a
// code index like any other.
TEST_F(CodeTableQueryTest, TheLargestCodeIndexIsFoundLikeAnyOther) {
    // Converted to 32 unsigned bits, -1 equals UINT32_MAX, so the lookups below reach this product
    // through -1.
    byAlias("d")->setCodeIndex(UINT32_MAX);
    table().moveUpProductCodeV3(1, 1);  // any change of the lists rebuilds the lookups
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(-1)->Alias(), "d");
    EXPECT_EQ(table().getProductCodeV3ByCodeIndexForFuture(-1)->Alias(), "d");
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kFutures, -1)->Alias(), "d");
    EXPECT_EQ(table().getProductCodeV3ByCodeIndexForStock(-1), nullptr);
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kStocks, -1), nullptr);
    // The old index is gone after the rebuild, and the neighbouring index 3 still gives its own
    // product.
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(4), nullptr);
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(3)->Alias(), "c");
}

TEST_F(CodeTableQueryTest, SearchMatchesPinyinAliasesAndNameIgnoringCase) {
    // The first hit comes from the alias, the second from the pinyin of 安钢股份, which begins with
    // "ag". Results come in market order.
    EXPECT_EQ(aliasesOf(table().searchProduct("ag")), (Aliases{"AG2506", "600569"}));
    EXPECT_EQ(aliasesOf(table().searchProduct("2506")), (Aliases{"AG2506"}));
    EXPECT_EQ(aliasesOf(table().searchProduct("平安")), (Aliases{"000001"}));
    // The fixture builds the English name as the alias plus " en", so this text matches nothing
    // but that field.
    EXPECT_EQ(aliasesOf(table().searchProduct("AG2506 EN")), (Aliases{"AG2506"}));  // the English name
    EXPECT_TRUE(table().searchProduct("").empty());
    ASSERT_EQ(table().searchMarket("SZ").size(), 1u);  // pinyin of 深圳证券交易所
    EXPECT_EQ(table().searchMarket("SZ")[0]->MarketID(), 6);
    EXPECT_EQ(table().searchMarket("农产品").at(0)->MarketID(), 2);
    EXPECT_TRUE(table().searchMarket("").empty());
    EXPECT_EQ(byAlias("ag2506")->CodeIndex(), 5u);
    EXPECT_EQ(byAlias(""), nullptr);
}

// One call on the table and the order it must leave in market position 0. The call is a
// std::function so that moves and inserts with different signatures share one test.
struct MoveCase {
    const char* name;
    std::function<void(CodeTableV3&)> move;
    std::vector<std::string> expected;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the fixture's own.
class MarketMoveTest : public CodeTableQueryTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MarketMoveTest, MovesInsideTheMarketList) {
    GetParam().move(table());
    EXPECT_EQ(market(0), GetParam().expected);
    const auto& products = table().codeTableArray()[0]->productCodeArray();
    // Each product stores its own position, so the numbers must match the list after every case,
    // refused moves included.
    for (std::size_t j = 0; j < products.size(); ++j) EXPECT_EQ(products[j]->productIndexInArray(), int32_t(j));
}

const Aliases kUnchanged{"a", "b", "c", "d", "AG2506"};

// The arguments are the product's position, then the market's. The "End" moves swap two products
// and do not shift the ones between: moving position 3 to the top of a, b, c, d gives d, b, c, a.
// A move past either end, or with a position or market that does not exist, leaves the list as it
// was. The last argument turns the case names into test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Moves, MarketMoveTest,
    ::testing::Values(
        MoveCase{"UpEndToFirst", [](CodeTableV3& t) { t.moveUpEndProductCodeV3(3, 0); }, {"d", "b", "c", "a", "AG2506"}},
        MoveCase{"DownEndToLast", [](CodeTableV3& t) { t.moveDownEndProductCodeV3(1, 0); }, {"a", "AG2506", "c", "d", "b"}},
        MoveCase{"Up", [](CodeTableV3& t) { t.moveUpProductCodeV3(2, 0); }, {"a", "c", "b", "d", "AG2506"}},
        MoveCase{"Down", [](CodeTableV3& t) { t.moveDownProductCodeV3(0, 0); }, {"b", "a", "c", "d", "AG2506"}},
        MoveCase{"UpFirst", [](CodeTableV3& t) { t.moveUpProductCodeV3(0, 0); }, kUnchanged},
        MoveCase{"UpEndFirst", [](CodeTableV3& t) { t.moveUpEndProductCodeV3(0, 0); }, kUnchanged},
        MoveCase{"DownLast", [](CodeTableV3& t) { t.moveDownProductCodeV3(4, 0); }, kUnchanged},
        MoveCase{"DownEndLast", [](CodeTableV3& t) { t.moveDownEndProductCodeV3(4, 0); }, kUnchanged},
        MoveCase{"PositionPastTheEnd", [](CodeTableV3& t) { t.moveUpProductCodeV3(5, 0); }, kUnchanged},
        MoveCase{"NegativePosition", [](CodeTableV3& t) { t.moveDownProductCodeV3(-1, 0); }, kUnchanged},
        MoveCase{"NoSuchMarket", [](CodeTableV3& t) { t.moveUpProductCodeV3(1, 9); }, kUnchanged},
        MoveCase{"NegativeMarket", [](CodeTableV3& t) { t.moveDownEndProductCodeV3(1, -1); }, kUnchanged},
        MoveCase{"NoSuchSubMarket", [](CodeTableV3& t) { t.moveUpSubMarketProductCodeV3(1, 0, 5); }, kUnchanged},
        MoveCase{"InsertPastTheEnd",
                 [](CodeTableV3& t) {
                     // Product 8 is not in this market, so the position is the sole reason for
                     // refusal: the list has five entries, and 6 is past the place where an append
                     // would go.
                     EXPECT_TRUE(t.addProductCodeV3ArrayInMarketV3(6, 0, {t.getProductCodeV3ByCodeIndex(8)}).empty());
                 },
                 kUnchanged},
        MoveCase{"InsertNothingNew",
                 [](CodeTableV3& t) {
                     // The position is valid here, but product 2 is already in the list, so no row
                     // is reported as inserted.
                     EXPECT_TRUE(t.addProductCodeV3ArrayInMarketV3(0, 0, {t.getProductCodeV3ByCodeIndex(2)}).empty());
                 },
                 kUnchanged}),
    [](const auto& info) { return std::string(info.param.name); });

// The single product is both first and last, so a move down and a move to the top both have
// nothing to swap with.
TEST_F(CodeTableQueryTest, OneProductListIsNeverReordered) {
    // Market 6 lists a single stock.
    table().moveDownProductCodeV3(0, 3);
    table().moveUpEndProductCodeV3(0, 3);
    EXPECT_EQ(market(3), (Aliases{"000001"}));
}

TEST_F(CodeTableQueryTest, SubMarketMovesRenumberTheSubMarket) {
    // Sub-market 0 of market 0 ("有色", kind 1) holds the five products of market 1.
    table().moveUpEndSubMarketProductCodeV3(4, 0, 0);
    // Positions 4 and 0 are swapped, which puts "a" last. The move down that follows starts from
    // the last place and changes nothing.
    EXPECT_EQ(subMarket(0, 0), (Aliases{"AG2506", "b", "c", "d", "a"}));
    table().moveDownSubMarketProductCodeV3(4, 0, 0);
    EXPECT_EQ(subMarket(0, 0), (Aliases{"AG2506", "b", "c", "d", "a"}));
    EXPECT_EQ(market(0), kUnchanged);  // the market's own list is not touched
    // Still 0 although "a" now stands at position 4, so this index is not the product's place in
    // the sub-market's list.
    EXPECT_EQ(byAlias("a")->subMarketIndexInArray(), 0);
}

// Three products are offered at position 0 of the first market. Code index 3 is already listed
// there and is skipped, so the other two take rows 0 and 1, and "a" moves from position 0 to 2.
TEST_F(CodeTableQueryTest, InsertingABlockSkipsKnownProductsAndKeepsForeignIndexes) {
    const ProductPtr corn = byAlias("c7first");  // market index 1, position 0
    const ProductPtr meal = byAlias("m2505");
    const std::vector<int32_t> rows =
        table().addProductCodeV3ArrayInMarketV3(0, 0, {corn, table().getProductCodeV3ByCodeIndex(3), meal});
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(market(0), (Aliases{"c7first", "m2505", "a", "b", "c", "d", "AG2506"}));
    EXPECT_EQ(byAlias("a")->productIndexInArray(), 2);
    // Products of another market keep their own market's indexes (zone, trading times).
    EXPECT_EQ(corn->marketIndexInArray(), 1);
    EXPECT_EQ(corn->productIndexInArray(), 0);
    // In the first market this product now stands at position 1, but it keeps 2, its place in its
    // own market after c7first and c7second.
    EXPECT_EQ(meal->productIndexInArray(), 2);
}

TEST_F(CodeTableQueryTest, InsertingIntoASubMarket) {
    const ProductPtr meal = byAlias("m2505");
    // Position 5 equals the length of the list, so the block is appended; this is the last
    // position accepted.
    EXPECT_EQ(table().addProductCodeV3ArrayInSubMarket(5, 0, 0, {meal}), (std::vector<int32_t>{5}));
    EXPECT_EQ(subMarket(0, 0), (Aliases{"a", "b", "c", "d", "AG2506", "m2505"}));
    table().addProductCodeV3InSubMarket(0, 0, 0, meal);  // already there
    table().addProductCodeV3InMarketV3(0, 0, meal);
    // Found at the front, so the earlier insert into the sub-market had not added it to the
    // market's own list; otherwise it would have been skipped as already known.
    EXPECT_EQ(market(0), (Aliases{"m2505", "a", "b", "c", "d", "AG2506"}));
    EXPECT_TRUE(table().addProductCodeV3ArrayInSubMarket(0, 0, 9, {meal}).empty());
}

// The four markets, the first renamed after a city read chóngqìng.
std::string chongqingMarketsXml() {
    // Copies the shared text, so the other tests keep the original market name.
    std::string xml = kFourMarketsXml;
    const std::string metals = "金属交易所";
    // Both the position and the length are in bytes of UTF-8, so names of different length can be
    // exchanged. If the name were not found, replace would throw.
    xml.replace(xml.find(metals), metals.size(), "重庆商品交易所");
    return xml;
}

// The catalogue's language changes the names shown, never what typed initials find.
class SearchByInitialsTest : public ::testing::TestWithParam<const char*> {
protected:
    // Several names contain a character with two readings: 重 (chóng or zhòng), 行 (háng or xíng)
    // and 长 (cháng or zhǎng). The parameter is the bundle's language, so the same searches run
    // against simplified, traditional and English names.
    SearchByInitialsTest()
        : fixture(chongqingMarketsXml(), {future(1, 1, "重碱2505", "SA505"), future(2, 1, "铜2505", "cu2505")},
                  {stock(1, 5, "招商银行", "600036"), stock(2, 5, "重庆啤酒", "600132"), stock(3, 5, "贵州茅台", "600519"),
                   stock(4, 5, "长江电力", "600900"), stock(1001, 6, "长安B", "200625"),
                   stock(1002, 6, "平安银行", "000001")},
                  GetParam()) {
        fixture.load();
    }
    CodeTableV3& table() { return *fixture.table; }
    // Keeps the order in which the search returns the markets, so the tests check order as well as
    // content.
    std::vector<int32_t> marketIds(const std::string& text) {
        std::vector<int32_t> ids;
        for (const auto& market : table().searchMarket(text)) ids.push_back(market->MarketID());
        return ids;
    }

    CatalogueFixture fixture;
};

// Letters match anywhere in the initials, not just at the start: "yh" finds both 招商银行 and 平安银行, in
// market order. Digits of the name continue the letters, so "cj2505" finds 重碱2505 and "cj2506"
// does not. A product that matches in several ways is listed once.
TEST_P(SearchByInitialsTest, ProductsAreFoundByTheInitialsOfAnyReadingInCatalogueOrder) {
    const std::pair<const char*, Aliases> cases[] = {
        {"zsyh", {"600036"}},  // 行 háng
        {"zsyx", {"600036"}},  // 行 xíng, the stored letters
        {"ZSYH", {"600036"}},
        {"yh", {"600036", "000001"}},  // markets in order
        {"cq", {"600132"}},
        {"zq", {"600132"}},
        {"cj", {"SA505", "600900"}},  // 重碱 and 长江
        {"gzmt", {"600519"}},         // a name of one reading per character, as before
        {"gzmx", {}},
        {"cj2505", {"SA505"}},  // letters and digits mixed
        {"zj25", {"SA505"}},
        {"cj2506", {}},
        {"zab", {"200625"}},
        {"b", {"200625"}},     // by its letters and its name: listed once
        {"sa", {"SA505"}},     // codes as before
        {"6001", {"600132"}},
        {"zsh", {}},
    };
    for (const auto& [typed, aliases] : cases) {
        // The typed text is added to the failure message, since all the cases share this one line.
        EXPECT_EQ(aliasesOf(table().searchProduct(typed)), aliases) << typed;
    }
}

// Extra readings widen the search but do not replace the stored pinyin: "zsyh" finds the product
// whose letters remain "zsyx", and "cq" the one stored as "zqpj".
TEST_P(SearchByInitialsTest, TheStoredLettersStayThoseOfTheCustomaryReadings) {
    // ASSERT ends the test on an empty result, before the next line indexes into it.
    ASSERT_EQ(table().searchProduct("zsyh").size(), 1u);
    EXPECT_EQ(table().searchProduct("zsyh")[0]->pinyin(), "zsyx");
    ASSERT_EQ(table().searchProduct("cq").size(), 1u);
    EXPECT_EQ(table().searchProduct("cq")[0]->pinyin(), "zqpj");
    EXPECT_EQ(table().codeTableArray().at(0)->marketNamePinyin(), "zqspjys");
}

TEST_P(SearchByInitialsTest, MarketsAreFoundByTheInitialsOfAnyReading) {
    EXPECT_EQ(marketIds("cqsp"), (std::vector<int32_t>{1}));
    EXPECT_EQ(marketIds("zqsp"), (std::vector<int32_t>{1}));
    // All four market names end in 交易所, so each is found, in catalogue order.
    EXPECT_EQ(marketIds("jys"), (std::vector<int32_t>{1, 2, 5, 6}));
    EXPECT_EQ(marketIds("cqzq"), (std::vector<int32_t>{}));
}

// The parameter also serves as the test name, so a language added here must consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, SearchByInitialsTest, ::testing::Values("Hans", "Hant", "En"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace nuvela::cattest
