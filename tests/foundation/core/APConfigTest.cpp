/*
 * Checks how config.xml becomes the site lists and settings that the rest of the program reads.
 * APConfig::load fills the quote and news lists of HqSite and the trade list of TradeSite, and
 * loginProblem then tells whether the first quote site can be used. These objects are singletons,
 * so their state outlives a single test; each test therefore prepares its resources, calls load
 * and only then reads. Most tests write a small bundle of their own, one uses the real resources,
 * and the last covers the port parser that works without any configuration.
 */
#include "foundation/APConfig.h"
#include "foundation/HqSite.h"
#include "foundation/SitePort.h"
#include "foundation/TradeSite.h"

#include "CoreTestSupport.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

using Names = std::vector<std::string>;

// A site without a name shows up as "(none)" instead of being skipped, so the result keeps one
// entry per site and order and number can be compared in one go.
Names namesOf(const HqSite::List& sites) {
    Names names;
    for (const auto& site : sites) names.push_back(site->siteName().value_or("(none)"));
    return names;
}

Names namesOf(const TradeSite::List& sites) {
    Names names;
    for (const auto& site : sites) names.push_back(site->name().value_or("(none)"));
    return names;
}

// The problem texts are looked up by key, so these two short values show which of the two reasons
// was chosen.
const char* const kStrings =
    "\"configMissingTip\" = \"no config\";\n"
    "\"siteUnusableTip\" = \"bad site\";\n";

struct ConfigCase {
    const char* label;
    // Absent and empty text are different cases: without a file the problem is "no config", while
    // a file with nothing in it gives "bad site".
    std::optional<std::string> xml;  // none: the bundle has no config.xml
    Names quoteSites, newsSites, tradeSites;
    std::optional<std::string> loginProblem;
};

// GoogleTest finds this function by its argument type and prints the label in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.label; }

class APConfigFixtureTest : public testing::TestWithParam<ConfigCase> {};

TEST_P(APConfigFixtureTest, LoadsSitesInFileOrder) {
    const ConfigCase& c = GetParam();
    test::FixtureBundle bundle;
    bundle.write("InfoPlist.strings", kStrings);
    if (c.xml) bundle.write("config.xml", *c.xml);

    APConfig& config = APConfig::getInstance();
    config.load();

    // The lists are shared by all cases, so those expecting empty lists also show that load
    // discards what an earlier case left behind.
    EXPECT_EQ(namesOf(HqSite::getInstance().arrayHqSite()), c.quoteSites);
    EXPECT_EQ(namesOf(HqSite::getInstance().arrayHqSiteV2()), c.newsSites);
    EXPECT_EQ(namesOf(TradeSite::getInstance().array()), c.tradeSites);
    EXPECT_EQ(config.loginProblem(), c.loginProblem);
}

// Sites are collected at any depth, as t1 shows, and in file order. Element names must match
// exactly, so HQSITITEM adds nothing, and hqSitItemV2 feeds the news list and not the quote list.
const char* const kGood = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <Genernal AppVersion="2026-12-01"/>
  <hqSite>
    <hqSitItem name="first" ip="127.0.0.1" socketport="7001" stockIp="127.0.0.1" stockPort="7003"/>
    <hqSitItem name="second" ip="10.0.0.2" socketport="7101"/>
  </hqSite>
  <hqSitItemV2 name="news" ip="127.0.0.1" socketport="7004"/>
  <deep><deeper><site name="t1" ip="127.0.0.1" port="9001" type="hs" protocol="http"/></deeper></deep>
  <site name="t2" ip="127.0.0.1" port="9101" type="hs" protocol="tcp"/>
  <HQSITITEM name="wrong case"/>
</config>)";

// Only the first quote site decides about login: in FirstSiteWithoutPort the second site is
// complete and the result is still "bad site". A news site does not stand in for a quote site. A
// syntax error is no login problem as long as a usable quote site was read before it, and the
// element in which the text breaks off is not added.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, APConfigFixtureTest,
    testing::Values(
        ConfigCase{"Complete", kGood, {"first", "second"}, {"news"}, {"t1", "t2"}, std::nullopt},
        ConfigCase{"MalformedAfterFirstSite",
                   R"(<config><hqSitItem name="a" ip="h" socketport="1"/><site name="t" port="9"/><hqSitItem name="b" <oops</config>)",
                   {"a"}, {}, {"t"}, std::nullopt},
        ConfigCase{"UnterminatedAttribute",
                   R"(<config><hqSitItem name="a" ip="h" socketport="1"/><site name="t1" port="9"/><site name="cut)",
                   {"a"}, {}, {"t1"}, std::nullopt},
        ConfigCase{"NoConfigAtAll", std::nullopt, {}, {}, {}, "no config"},
        ConfigCase{"EmptyDocument", "", {}, {}, {}, "bad site"},
        ConfigCase{"FirstSiteWithoutPort",
                   R"(<config><hqSitItem name="a" ip="h"/><hqSitItem name="b" ip="h" socketport="7001"/></config>)",
                   {"a", "b"}, {}, {}, "bad site"},
        ConfigCase{"FirstSitePortOutOfRange",
                   R"(<config><hqSitItem name="a" ip="h" socketport="65536"/></config>)", {"a"}, {}, {}, "bad site"},
        ConfigCase{"FirstSiteWithoutHost", R"(<config><hqSitItem name="a" ip="" socketport="7001"/></config>)",
                   {"a"}, {}, {}, "bad site"},
        ConfigCase{"OnlyNewsSites", R"(<config><hqSitItemV2 name="n" ip="h" socketport="7004"/></config>)", {},
                   {"n"}, {}, "bad site"}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.label); });

TEST(APConfigTest, MissingAttributesAreAbsentAndEmptyOnesEmpty) {
    test::FixtureBundle bundle;
    bundle.write("config.xml", R"(<config>
        <hqSitItem name="a" ip="" socketport="7001"/>
        <site name="t" ip="h" port="9001" type="zss2"/>
        <Genernal AppVersion="2026-12-01" AppUpdateUrl=""/>
    </config>)");
    APConfig& config = APConfig::getInstance();
    config.load();

    const HqSite& site = *HqSite::getInstance().arrayHqSite().at(0);
    // The ip attribute is present but empty, so the value is an empty string; the attributes left
    // out below must be nullopt instead.
    EXPECT_EQ(site.siteIp(), std::string());
    EXPECT_EQ(site.siteSocketPort(), "7001");
    EXPECT_EQ(site.siteHttpPort(), std::nullopt);
    EXPECT_EQ(site.siteStockIp(), std::nullopt);
    EXPECT_EQ(site.siteStockPort(), std::nullopt);

    const TradeSite& trade = *TradeSite::getInstance().array().at(0);
    EXPECT_EQ(trade.type(), "zss2");
    EXPECT_EQ(trade.protocol(), std::nullopt);

    EXPECT_EQ(config.appVersion(), "2026-12-01");
    EXPECT_EQ(config.appUpdateUrl(), std::string());
    EXPECT_EQ(config.appDownloadUrl(), std::nullopt);  // not kept as the empty default
    EXPECT_EQ(config.appBuildVersion(), std::nullopt);
}

TEST(APConfigTest, GeneralNameIsExactAndTheLastOneWins) {
    test::FixtureBundle bundle;
    // Neither spelling is the expected Genernal, so no settings are read, and the version is empty
    // text rather than absent.
    bundle.write("config.xml", R"(<config><genernal AppVersion="lower"/><General AppVersion="english"/></config>)");
    APConfig& config = APConfig::getInstance();
    config.load();
    EXPECT_EQ(config.appVersion(), std::string());  // untouched empty text

    // The second element replaces the first as a whole and is not merged with it: AppName was
    // given only in the first, so it ends up absent.
    bundle.write("config.xml", R"(<config><Genernal AppVersion="one" AppName="n"/><Genernal AppVersion="two"/></config>)");
    config.load();
    EXPECT_EQ(config.appVersion(), "two");
    EXPECT_EQ(config.appName(), std::nullopt);
}

TEST(APConfigTest, LoadingTwiceGivesTheSameLists) {
    test::FixtureBundle bundle;
    bundle.write("config.xml", kGood);
    APConfig::getInstance().load();
    // The second load must start from empty lists; if it appended, there would be four quote sites
    // and four trade sites.
    APConfig::getInstance().load();
    EXPECT_EQ(namesOf(HqSite::getInstance().arrayHqSite()), (Names{"first", "second"}));
    EXPECT_EQ(TradeSite::getInstance().array().size(), 2u);
}

TEST(APConfigTest, TheShippedConfigPointsAtTheLocalSimulator) {
    test::useRealResources();
    APConfig& config = APConfig::getInstance();
    config.load();
    // Stops the test here, since the checks below take the first site of each list for granted.
    ASSERT_EQ(config.loginProblem(), std::nullopt);

    const HqSite& quote = *HqSite::getInstance().arrayHqSite().at(0);
    EXPECT_EQ(quote.siteIp(), "127.0.0.1");
    EXPECT_EQ(quote.siteSocketPort(), "7001");
    EXPECT_EQ(quote.siteStockPort(), "7003");
    const HqSite& news = *HqSite::getInstance().arrayHqSiteV2().at(0);
    EXPECT_EQ(news.siteSocketPort(), "7004");
    EXPECT_EQ(config.appBuildVersion(), Bundle::infoValue("AppBuildVersion"));
    EXPECT_EQ(config.appVersion(), Bundle::infoValue("AppVersion"));

    // The order matters, because the loop compares by position: the file lists these eleven types
    // once for http and then again for tcp, 22 sites in all.
    const Names types = {"dd", "hs", "sq", "jsd", "xh", "xhzc", "jw", "zss", "zss2", "zss3", "zss4"};
    const TradeSite::List& trade = TradeSite::getInstance().array();
    ASSERT_EQ(trade.size(), 2 * types.size());
    for (std::size_t n = 0; n < trade.size(); ++n) {
        const bool http = n < types.size();
        EXPECT_EQ(trade[n]->type(), types[n % types.size()]);
        EXPECT_EQ(trade[n]->protocol(), http ? "http" : "tcp");
        // Ports count up within each half. For n = 1 the port is 9001 + 1 = 9002; for n = 12 the
        // remainder is again 1, which gives type hs over tcp on port 9102.
        EXPECT_EQ(SitePort::parse(trade[n]->port()), static_cast<int>((http ? 9001 : 9101) + n % types.size()));
        EXPECT_EQ(trade[n]->ip(), "127.0.0.1");
    }
}

TEST(SitePortTest, ParsesOnlyPlainPortNumbers) {
    // A port is digits only, from 1 to 65535. Leading zeros are allowed, so 00080 is 80, but
    // signs, spaces and trailing letters are refused, and a number too large gives no port instead
    // of being cut to the limit.
    const std::pair<std::optional<std::string>, std::optional<int>> cases[] = {
        {"7001", 7001}, {"1", 1},  {"65535", 65535}, {"065535", 65535}, {"0", std::nullopt},
        {"65536", std::nullopt}, {"+80", std::nullopt}, {"-80", std::nullopt}, {" 80", std::nullopt},
        {"80 ", std::nullopt}, {"80x", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt},
        {"99999999999", std::nullopt}, {"00080", 80},
    };
    for (const auto& [text, port] : cases) {
        EXPECT_EQ(SitePort::parse(text), port) << text.value_or("(none)");
    }
}

}  // namespace
}  // namespace nuvela
