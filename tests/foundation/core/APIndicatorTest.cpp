/*
 * Loads an indicator menu from a bundle and checks which groups and entries come out, how an index
 * finds an entry, and what a second load, malformed XML or an empty bundle leads to. Each test
 * picks its resources first, the build's own or a FixtureBundle, and only then calls load(), which
 * reads the bundle current at that moment. In the fixtures the string klineIndicator names the
 * XML: its value "Menu" leads to Menu.xml.
 */
#include "foundation/APIndicator.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace nuvela {
namespace {

// Flattens the menu to "group/entry" in menu order, so one comparison covers grouping, order and
// dropped entries. A group without entries leaves no trace in the result.
std::vector<std::string> entryNames(const APIndicator& menu) {
    std::vector<std::string> names;
    for (const auto& group : menu.array()) {
        for (const auto& entry : group->mItems()) names.push_back(group->mainName() + "/" + entry->mName());
    }
    return names;
}

TEST(APIndicatorTest, ShippedMenuTagsEveryIndicatorPane) {
    test::useRealResources();
    APIndicator menu;
    menu.load();
    // The tags by which the K-line chart picks its indicator panes.
    const std::map<std::string, int32_t> tags = {
        {"BOLL", 1}, {"CDP", 2},  {"ENV", 3},  {"MIKE", 4},  {"BBIBOLL", 5}, {"Close", 6},
        {"Open", 7}, {"AV", 8},   {"PBX", 9},  {"MKL", 10},  {"KLNA", 12},   {"BBI", 14},
        {"DMA", 15}, {"DMI", 16}, {"MACD", 20}, {"BIAS", 26}, {"Vol", 47},   {"KDJ", 31},
    };
    std::map<std::string, int32_t> found;
    for (const auto& group : menu.array()) {
        EXPECT_FALSE(group->mainName().empty());
        for (const auto& entry : group->mItems()) {
            // emplace refuses a name that is already there, so an entry listed twice, even in two
            // groups, fails here instead of vanishing in the map.
            EXPECT_TRUE(found.emplace(entry->mName(), entry->mIndex()).second) << entry->mName() << " twice";
            EXPECT_EQ(entry->mKey(), entry->mName());
        }
    }
    EXPECT_EQ(found, tags);
    EXPECT_EQ(menu.getKLineIndicatorByIndex(20)->mName(), "MACD");
    EXPECT_EQ(menu.getKLineIndicatorByIndex(0), nullptr);
}

TEST(APIndicatorTest, FixtureRules) {
    test::FixtureBundle bundle;
    bundle.write("InfoPlist.strings", "\"klineIndicator\" = \"Menu\";\n");
    bundle.write("Menu.xml", R"(<root>
        <item index="1" name="orphan" key="o"/>
        <IndicatorList mainName="A">
            <item index="5" name="first five" key="k5"/>
            <item index="x" name="not a number" key="nan"/>
            <item name="no index" key="none"/>
            <item index=" 7z" name="seven" key="k7"/>
        </IndicatorList>
        <IndicatorList mainName="B">
            <item index="5" name="second five" key="k5b"/>
        </IndicatorList>
        <indicatorlist mainName="wrong case"/>
    </root>)");
    APIndicator menu;
    menu.load();
    EXPECT_EQ(entryNames(menu),
              (std::vector<std::string>{"A/first five", "A/not a number", "A/no index", "A/seven", "B/second five"}));
    EXPECT_EQ(menu.getKLineIndicatorByIndex(5)->mName(), "first five");  // the earlier group wins
    // The index "x" reads as 0, so this entry answers to 0, where the shipped menu gives null.
    EXPECT_EQ(menu.getKLineIndicatorByIndex(0)->mName(), "not a number");
    EXPECT_EQ(menu.getKLineIndicatorByIndex(7)->mName(), "seven");
    EXPECT_EQ(menu.getKLineIndicatorByIndex(1), nullptr);  // the orphan entry was dropped
    // The index shown is the parsed 7, not the attribute's " 7z"; the two spaces before "key"
    // belong to the format.
    EXPECT_EQ(menu.getKLineIndicatorByIndex(7)->description(), "index = 7 name = seven  key = k7");

    menu.load();  // a second load replaces, it does not append
    EXPECT_EQ(entryNames(menu).size(), 5u);
}

TEST(APIndicatorTest, ParseErrorKeepsWhatCameBefore) {
    test::FixtureBundle bundle;
    bundle.write("InfoPlist.strings", "\"klineIndicator\" = \"Menu\";\n");
    // The markup breaks inside the third item, so the end tag of group A is never reached, yet its
    // two complete items must stay.
    bundle.write("Menu.xml", R"(<root><IndicatorList mainName="A"><item index="20" name="MACD" key="MACD"/>
        <item index="31" name="KDJ" key="KDJ"/><item index="1" <broken</root>)");
    APIndicator menu;
    test::LogCapture log;
    menu.load();
    EXPECT_EQ(entryNames(menu), (std::vector<std::string>{"A/MACD", "A/KDJ"}));
    EXPECT_FALSE(log.lines().empty());
}

TEST(APIndicatorTest, MissingMenuFileGivesAnEmptyMenu) {
    test::FixtureBundle bundle;
    APIndicator menu;
    menu.load();
    EXPECT_TRUE(menu.array().empty());
}

}  // namespace
}  // namespace nuvela
