// The market-definition file: element and attribute rules, the placement of trading
// windows, and how assembly binds products to markets, sub-markets and trade times.
#include "CatalogueFixtures.h"

#include "platform/Xml.h"
#include "foundation/catalogue/MarketInfoXml.h"

#include <gtest/gtest.h>

namespace nuvela::cattest {
namespace {

// Turns a trade time into start and stop texts, so that one comparison covers the number, order
// and content of its windows. The period must not be null.
std::vector<std::pair<std::string, std::string>> windowsOf(const PeriodPtr& period) {
    std::vector<std::pair<std::string, std::string>> windows;
    for (const auto& window : period->array()) windows.emplace_back(window->start(), window->stop());
    return windows;
}

using Windows = std::vector<std::pair<std::string, std::string>>;

// Declared GB2312 (the text is UTF-8 all the same), element names in mixed case, windows
// before any market, dropped sub-markets and windows, and three kinds of markets.
const char* kPlacementXml = R"(<?xml version="1.0" encoding="GB2312"?>
<MarketInfo>
  <Period start="08:00" stop="08:30"/>
  <SubMarket ID="1" Name="无主"/>
  <market MarketID="  12" MarketName="甲交易所" MarketKind="abc" TradeTimeType="0" WeekendTrade="TRUE"
          Timezone="东9区" CloseTime="15:00" isClearTime="yes">
    <SUBMARKETLIST isGeneral="True">
      <SubMarket ID="1" Name="一组"/>
      <SubMarket ID="2" Name="   "/>
      <SubMarket ID="3"/>
      <submarket ID="" Name="无号"/>
    </SUBMARKETLIST>
    <TradeTime>
      <Period start="00:00" stop="00:00"/>
      <period start="09:00" stop="11:30"/>
      <Period start="00:00" stop="02:00"/>
      <Deeper><PERIOD start="13:00" stop="15:00"/></Deeper>
    </TradeTime>
  </market>
  <Market MarketID="20" MarketName="乙交易所" TradeTimeType="1" Timezone="西5区">
    <Period start="08:00" stop="09:00"/>
    <SubTradeTimeList type="7">
      <SubTradeTime TradeNub="2" SubMarketID="1" Timezone="东8区" TradeDays="12345" isClearTime="true">
        <Period start="21:00" stop="02:30"/>
        <Period start="09:00" stop="15:00"/>
      </SubTradeTime>
      <SubTradeTime SubMarketID="2" TradeJoint="TRUE">
        <Period start="10:00" stop="11:00"/>
      </SubTradeTime>
    </SubTradeTimeList>
    <Period start="20:00" stop="21:00"/>
    <SubMarketList><SubMarket ID="1" Name="子一"/><SubMarket ID="2" Name="子二"/></SubMarketList>
  </Market>
  <Market MarketID="30" MarketName="丙交易所" TradeTimeType="0"/>
  <Market MarketID="40" MarketName="丁交易所">
    <SubTradeTimeList/>
    <SubTradeTime SubMarketID="0"><Period start="09:00" stop="10:00"/></SubTradeTime>
  </Market>
</MarketInfo>
)";

// Loads the markets above with eight futures chosen to reach each binding rule. The fifth argument
// of future() is the kind that is matched with sub-market IDs; left out, it is 1, as a1 landing in
// sub-market 1 shows. Product x1 names market 99, which the XML does not define.
class PlacementTest : public ::testing::Test {
protected:
    PlacementTest()
        : fixture(kPlacementXml,
                  {future(1, 12, "甲一", "a1"), future(2, 12, "甲二", "a2", 9), future(3, 20, "乙一", "b1", 1),
                   future(4, 20, "乙二", "b2", 2), future(5, 20, "乙五", "b5", 5), future(6, 20, "乙零", "b0", 0),
                   future(7, 99, "无市场", "x1"), future(8, 30, "丙一", "c1", 5)},
                  {}) {
        fixture.load();
    }
    // Positions follow the file: 0 to 3 stand for the market IDs 12, 20, 30 and 40.
    const MarketV3& market(std::size_t i) const { return *fixture.table->codeTableArray().at(i); }
    // Walks the plain product list instead of using the table's own lookups, because those do not
    // find a product without a market such as x1. Gives null for an unknown alias.
    ProductPtr product(const std::string& alias) const {
        for (const auto& p : fixture.table->productCodeArray()) {
            if (p->Alias() == alias) return p;
        }
        return nullptr;
    }

    CatalogueFixture fixture;
};

TEST_F(PlacementTest, MarketAttributesFollowTheIntBoolAndTextRules) {
    ASSERT_EQ(fixture.table->codeTableArray().size(), 4u);
    const MarketV3& first = market(0);
    EXPECT_EQ(first.MarketID(), 12);      // leading spaces
    EXPECT_EQ(first.MarketKind(), 0);     // letters only
    EXPECT_EQ(first.TradeTimeType(), 0);
    EXPECT_TRUE(first.WeekendTrade());    // "TRUE"
    EXPECT_FALSE(first.isClearTime());    // "yes" is not true
    EXPECT_TRUE(first.isGeneral());       // from SUBMARKETLIST
    EXPECT_EQ(first.zone(), 9);
    EXPECT_EQ(first.ClearTime(), "");     // absent text
    // The first letters of the syllables jia, jiao, yi and suo.
    EXPECT_EQ(first.marketNamePinyin(), "jjys");
    EXPECT_EQ(market(1).SubTradeTimeType(), 7);
    // A western zone counts as negative, so 西5区 gives -5 where 东9区 gives 9.
    EXPECT_EQ(market(1).zone(), -5);
    EXPECT_EQ(market(2).zone(), 8);           // no zone name
    EXPECT_EQ(market(3).TradeTimeType(), -1);  // absent int
    EXPECT_EQ(market(3).SubTradeTimeType(), -1);
}

TEST_F(PlacementTest, SubMarketsWithBlankNamesAreDropped) {
    const auto& subMarkets = market(0).subMarketArray();
    // Four are written inside the market. The one with a name of spaces and the one without a name
    // are dropped, while a blank ID is no reason to drop. The sub-market placed before the first
    // market is not taken in either.
    ASSERT_EQ(subMarkets.size(), 2u);
    EXPECT_EQ(subMarkets[0]->Name(), "一组");
    EXPECT_EQ(subMarkets[1]->Name(), "无号");
    EXPECT_EQ(subMarkets[1]->ID(), -1);  // blank int
}

TEST_F(PlacementTest, WindowsGoToTheLatestSubTradeTimeElseToOneContainer) {
    const MarketV3& first = market(0);
    ASSERT_EQ(first.tradeTimeArray().size(), 1u);
    // A window is dropped when both ends are 00:00, yet 00:00 to 02:00 stays, so a start at
    // midnight alone is fine. The window inside Deeper counts too, as nesting depth does not
    // matter, and the 08:00 window before the first market belongs to nobody.
    EXPECT_EQ(windowsOf(first.tradeTimeArray()[0]),
              (Windows{{"09:00", "11:30"}, {"00:00", "02:00"}, {"13:00", "15:00"}}));
    EXPECT_TRUE(first.subTradeTimeArray().empty());

    const MarketV3& second = market(1);
    ASSERT_EQ(second.tradeTimeArray().size(), 1u);
    // This window came before the first sub-trade-time of its market, so it went to the market's
    // container; the 20:00 window, written later, did not.
    EXPECT_EQ(windowsOf(second.tradeTimeArray()[0]), (Windows{{"08:00", "09:00"}}));
    ASSERT_EQ(second.subTradeTimeArray().size(), 2u);
    const Period& sub1 = *second.subTradeTimeArray()[0];
    EXPECT_EQ(windowsOf(second.subTradeTimeArray()[0]), (Windows{{"21:00", "02:30"}, {"09:00", "15:00"}}));
    EXPECT_EQ(sub1.TradeNub(), "2");
    EXPECT_EQ(sub1.SubMarketID(), 1);
    EXPECT_EQ(sub1.zone(), 8);
    EXPECT_EQ(sub1.TradeDays(), "12345");
    EXPECT_TRUE(sub1.isClearTime());
    EXPECT_FALSE(sub1.TradeJoint());  // absent
    // The window after the list still belongs to the latest sub-trade-time.
    EXPECT_EQ(windowsOf(second.subTradeTimeArray()[1]), (Windows{{"10:00", "11:00"}, {"20:00", "21:00"}}));
    EXPECT_TRUE(second.subTradeTimeArray()[1]->TradeJoint());

    EXPECT_TRUE(market(2).tradeTimeArray().empty());
    // The SubTradeTime stands outside the empty list, directly under the market, and is still
    // accepted with its window.
    ASSERT_EQ(market(3).subTradeTimeArray().size(), 1u);
    EXPECT_EQ(windowsOf(market(3).subTradeTimeArray()[0]), (Windows{{"09:00", "10:00"}}));
}

TEST_F(PlacementTest, OneTradeTimeMarketSharesItsContainerWithEveryProduct) {
    const MarketV3& first = market(0);
    EXPECT_EQ(aliasesOf(first.productCodeArray()), (std::vector<std::string>{"a1", "a2"}));
    const PeriodPtr& container = first.tradeTimeArray()[0];
    // With trade time type 0 the kind plays no part: a2 has kind 9, which matches no sub-market
    // here, and still gets the same object as a1.
    EXPECT_EQ(product("a1")->period(), container);
    EXPECT_EQ(product("a2")->period(), container);
    // The TradeTime element names no zone, so the container carries the market's.
    EXPECT_EQ(container->Timezone(), "东9区");
    EXPECT_EQ(container->zone(), 9);
    EXPECT_EQ(product("a2")->productIndexInArray(), 1);
    EXPECT_EQ(product("a2")->marketIndexInArray(), 0);
}

TEST_F(PlacementTest, SubTradeTimeMarketBindsEachProductToItsSubMarketsTradeTime) {
    const MarketV3& second = market(1);
    EXPECT_EQ(aliasesOf(second.productCodeArray()), (std::vector<std::string>{"b1", "b2", "b5", "b0"}));
    // Trade time type 1 pairs the product's kind with SubMarketID: kind 1 gets the first
    // sub-trade-time and kind 2 the second.
    EXPECT_EQ(product("b1")->period(), second.subTradeTimeArray()[0]);
    EXPECT_EQ(product("b2")->period(), second.subTradeTimeArray()[1]);
    // No sub-trade-time for kind 5: the product keeps the empty trade time it was made with.
    const ConstPeriodPtr& empty = product("b5")->period();
    // Products without a match have a period with no windows and zone 0 rather than a null one, so
    // an empty array is the sign to look for.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->array().empty());
    EXPECT_EQ(empty->zone(), 0);
    EXPECT_EQ(product("b1")->marketIndexInArray(), 1);
    // Counted among the products of its own market, where b0 is the fourth; in the whole catalogue
    // it is the sixth.
    EXPECT_EQ(product("b0")->productIndexInArray(), 3);
}

TEST_F(PlacementTest, SubMarketsListTheirProductsInMarketOrder) {
    const auto& first = market(0).subMarketArray();
    EXPECT_EQ(aliasesOf(first[0]->array()), (std::vector<std::string>{"a1"}));
    EXPECT_TRUE(first[1]->array().empty());  // id -1 matches no product
    const auto& second = market(1).subMarketArray();
    EXPECT_EQ(aliasesOf(second[1]->array()), (std::vector<std::string>{"b2"}));
    EXPECT_EQ(second[1]->array()[0], product("b2"));  // the market's own object
    // Index fields hold positions and not IDs: market 20 sits at position 1, and so does
    // sub-market 2 within it.
    EXPECT_EQ(second[1]->marketIndexInArray(), 1);
    EXPECT_EQ(product("b2")->subMarketIndexInArray(), 1);
}

TEST_F(PlacementTest, ZoneAndTradingTimeLookups) {
    CodeTableV3& table = *fixture.table;
    struct Case {
        const char* alias;
        int zone;
        const char* firstWindowStart;  // nullptr: no trading times
    };
    // The zone comes from the matched sub-trade-time, else from the market, else it is 8. For b2
    // the match decides although it names no zone, so the result is 8 and not the market's -5; b5
    // has no match and gets -5.
    const Case cases[] = {
        {"a1", 9, "09:00"},   // the market's container
        {"b1", 8, "21:00"},   // its sub-trade-time's zone
        {"b2", 8, "10:00"},   // a sub-trade-time without a zone name
        {"b5", -5, nullptr},  // no sub-trade-time: the market's zone, no windows
        {"b0", -5, "08:00"},  // kind 0 falls back to the container (SubMarketID 0)
        {"c1", 8, nullptr},   // a type-0 market without windows
        {"x1", 8, nullptr},   // no market
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        EXPECT_EQ(table.getTimeZoneByProductCode(product(c.alias)), c.zone);
        const PeriodPtr period = table.getTradeTimePeriodByProductCode(product(c.alias));
        // Having no trading times is reported as null here, although the product itself, like b5,
        // may hold an empty period.
        if (c.firstWindowStart == nullptr) {
            EXPECT_EQ(period, nullptr);
        } else {
            ASSERT_NE(period, nullptr);
            EXPECT_EQ(period->array().at(0)->start(), c.firstWindowStart);
        }
    }
    EXPECT_EQ(table.periodOfProductCodeV3(product("b5")), nullptr);
    // This lookup is stricter than the one in the loop: b0 got the container's 08:00 window there,
    // but here it gets null because kind 0 has no sub-trade-time.
    EXPECT_EQ(table.periodOfProductCodeV3(product("b0")), nullptr);
    EXPECT_EQ(table.periodOfProductCodeV3(product("a2")), market(0).tradeTimeArray()[0]);
}

TEST_F(PlacementTest, ProductOfNoMarketIsListedButNeverFound) {
    const ProductPtr orphan = product("x1");
    ASSERT_NE(orphan, nullptr);
    // Market 99 is not defined, and -1 marks the missing position. Code that indexes the market
    // list with this value has to check for it first.
    EXPECT_EQ(orphan->marketIndexInArray(), -1);
    EXPECT_EQ(fixture.table->getProductCodeV3ByCodeIndex(7), nullptr);
    EXPECT_EQ(fixture.table->getProductCodeV3ByAlias("x1"), nullptr);
    EXPECT_TRUE(fixture.table->searchProduct("x1").empty());
    // The zone as text has no default, whereas the numeric zone of the same product falls back to
    // 8.
    EXPECT_EQ(fixture.table->getTimeZoneStringByProductCode(orphan), std::nullopt);
}

TEST(MarketAttributeTest, IntegerRule) {
    struct Case {
        std::optional<std::string> text;
        int32_t expected;
    };
    // Absent or blank text gives -1, but text without a leading number gives 0, so the two can be
    // told apart. Digits are read up to the first other character, as in 4x, and values beyond 32
    // bits stop at the nearest limit. The lower limit is written as a subtraction because
    // 2147483648 does not fit an int literal.
    const Case cases[] = {
        {std::nullopt, -1}, {"", -1},      {"   ", -1},       {"12", 12},      {"  12", 12},
        {"-7", -7},         {"+3", 3},     {"abc", 0},        {"4x", 4},       {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        XmlElement element;
        element.name = "Market";
        if (c.text) element.attributes["MarketID"] = *c.text;
        EXPECT_EQ(element.intAttribute("MarketID"), c.expected) << c.text.value_or("(absent)");
    }
}

TEST(MarketAttributeTest, BooleanRule) {
    struct Case {
        std::optional<std::string> text;
        bool expected;
    };
    // Only the word true counts, in any letter case. Spaces are not trimmed, so " true" is false,
    // although the integer rule does skip leading spaces.
    const Case cases[] = {{std::nullopt, false}, {"true", true}, {"TrUe", true},
                          {"yes", false},        {"1", false},   {" true", false}};
    for (const auto& c : cases) {
        XmlElement element;
        if (c.text) element.attributes["isGeneral"] = *c.text;
        EXPECT_EQ(element.boolAttribute("isGeneral"), c.expected) << c.text.value_or("(absent)");
    }
}

TEST(MarketInfoXmlTest, LanguageNamesAreCollectedOnlyIntoAnExistingDictionary) {
    const std::string xml = R"(<M><Market MarketID="1" MarketName="甲"/><LName Code="En" Value="First"/></M>)";
    std::vector<MarketPtr> markets;
    std::optional<MarketInfoXml::LanguageNames> none;
    // The parser fills the variables it is given. An empty optional means names are not wanted:
    // the LName element is skipped without an error and the optional stays empty.
    EXPECT_TRUE(MarketInfoXml(markets, none).parse(xml));
    EXPECT_FALSE(none.has_value());
    std::optional<MarketInfoXml::LanguageNames> names{MarketInfoXml::LanguageNames{}};
    MarketInfoXml(markets, names).parse(xml);
    EXPECT_EQ(names->at("En"), "First");
    // Both parses used the same vector, and each added its one market; the parser appends and does
    // not clear.
    EXPECT_EQ(markets.size(), 2u);
}

TEST(MarketInfoXmlTest, ParseErrorKeepsWhatCameBeforeAndNonUtf8GivesNothing) {
    std::vector<MarketPtr> markets;
    std::optional<MarketInfoXml::LanguageNames> names;
    LogCapture log;
    // The document breaks off in an unfinished tag. The two markets completed before it stay, and
    // the false result is what tells the caller that the list may be cut short.
    EXPECT_FALSE(MarketInfoXml(markets, names).parse(R"(<M><Market MarketID="1"/><Market MarketID="2"/><broken)"));
    EXPECT_EQ(markets.size(), 2u);
    // Needed because parsing appends; otherwise the two markets from the first document would hide
    // whether the second added any.
    markets.clear();
    // Byte B0 can only continue a UTF-8 character, not begin one, so the text is invalid. Here
    // even the opening Market element must leave nothing behind.
    EXPECT_FALSE(MarketInfoXml(markets, names).parse("<M><Market MarketName=\"\xB0\xA1\"/></M>"));
    EXPECT_TRUE(markets.empty());
    // One line for each of the two failed parses.
    EXPECT_EQ(log.linesWith("market info").size(), 2u);
}

}  // namespace
}  // namespace nuvela::cattest
