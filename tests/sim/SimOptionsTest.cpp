// The command line and the bundle settings the simulator starts from, and the news desk's
// categories and article ids.
#include "SimTestSupport.h"
#include "sim/BundleSettings.h"
#include "sim/NewsDesk.h"
#include "sim/MarketClock.h"
#include "sim/SimOptions.h"

#include <gtest/gtest.h>

#include <set>

namespace nuvela {
namespace {

// Turns command-line arguments, configuration text and news ids into values, and checks both what
// is accepted and what is refused. Each flag test hands a list of arguments to the parser, which
// gives back either the options or nothing, with the reason written to a string the test owns.
// That string is reused from one parse to the next, so most loops over bad input clear it before
// they look for the flag's name in it. The bundle tests read settings first from short texts
// written in the test and then from the bundle's own file, and the news test looks up the articles
// a desk lists by their ids. No simulator is started and the tests share no state, so they can run
// in any order.
TEST(SimOptionsTest, ReadsEveryFlagAndRefusesBadValues) {
    std::string error;
    const auto options = SimOptions::parse({"--boot-port", "0", "--futures-port", "17002", "--speed", "60", "--seed",
                                            "42", "--start", "2026-12-07 09:30", "--announce-update", "2026-12-24"},
                                           error);
    ASSERT_TRUE(options) << error;
    // Zero is a port value in its own right, so a port that was given is compared with its number,
    // while one left out is tested for being unset.
    EXPECT_EQ(options->bootPort, 0);
    EXPECT_EQ(options->futuresPort, 17002);
    EXPECT_FALSE(options->stockPort);  // the bundle's
    EXPECT_DOUBLE_EQ(options->speed, 60.0);
    EXPECT_EQ(options->seed, 42u);
    // The flag's text has no seconds, and the moment read from it is second zero of that minute.
    EXPECT_EQ(options->startMs, simtest::wireMs("2026-12-07 09:30:00"));
    EXPECT_EQ(options->announcedVersion, "2026-12-24");
    EXPECT_FALSE(options->tradeReturnPort);  // 2002
    EXPECT_FALSE(options->kernelBrokerPorts);
    EXPECT_FALSE(options->orderBacklog);
    EXPECT_TRUE(options->brokerClockAhead.empty());

    const auto kernel = SimOptions::parse({"--trade-return-port", "0", "--broker-ports", "0"}, error);
    ASSERT_TRUE(kernel) << error;
    EXPECT_EQ(kernel->tradeReturnPort, 0);
    // The value 0 switches these ports on rather than off; a number such as 9001 is refused in the
    // bad rows below.
    EXPECT_TRUE(kernel->kernelBrokerPorts);
    EXPECT_FALSE(kernel->historyFault);  // answers as the series holds them
    EXPECT_EQ(kernel->historyCounting, HistoryCounting::AsAsked);

    // Each way of counting is written out by name and read back, so the names and the parser must
    // change together. The case added by hand joins all three parts and has a limit other than
    // 100, which a parser tied to 100 would fail.
    std::vector<HistoryCounting> countings = HistoryCounting::everyWay(100);
    countings.push_back({true, 7, true});
    for (const HistoryCounting& counting : countings) {
        const auto counted = SimOptions::parse({"--history-counting", nameOf(counting)}, error);
        ASSERT_TRUE(counted) << error;
        EXPECT_EQ(counted->historyCounting, counting);
    }
    // Names are written in a fixed order, inclusive, then the limit, then the end rule, but are
    // read in other orders too: the next check puts end-exclusive before first-150.
    EXPECT_EQ(nameOf({true, 7, true}), "inclusive+first-7+end-exclusive");
    EXPECT_EQ(SimOptions::parse({"--history-counting", "end-exclusive+first-150"}, error)->historyCounting,
              (HistoryCounting{false, 150, true}));
    // Refused are a limit of zero, a limit without digits or with letters after them, a plus with
    // nothing on one side, a part given twice even with different limits, an unknown word and
    // empty text.
    for (const char* bad : {"first-0", "first-", "first-10x", "+end-exclusive", "end-exclusive+", "inclusive+inclusive",
                            "first-5+first-6", "exclusive", ""}) {
        EXPECT_FALSE(SimOptions::parse({"--history-counting", bad}, error)) << bad;
    }

    for (const HistoryFault fault : {HistoryFault::LateDeal, HistoryFault::StrayBars, HistoryFault::RepeatedMinutes}) {
        const auto spoilt = SimOptions::parse({"--history-fault", std::string(HistoryFaults::name(fault))}, error);
        ASSERT_TRUE(spoilt) << error;
        EXPECT_EQ(spoilt->historyFault, fault);
    }

    // The options parsed above without these two flags show their defaults: growth is a plain
    // count that starts at 0, while the cut is unset, since 0 is refused as a value for it.
    EXPECT_EQ(kernel->historyGrowth, 0u);  // the day stands still while it is asked
    EXPECT_FALSE(kernel->historyCut);
    const auto growing = SimOptions::parse({"--history-growth", "3", "--history-cut", "2"}, error);
    ASSERT_TRUE(growing) << error;
    EXPECT_EQ(growing->historyGrowth, 3u);
    EXPECT_EQ(growing->historyCut, 2u);

    // The text is a broker type, an equals sign and a hold in seconds. With no slash after it the
    // range of orders is 1 to 1.
    const auto backlog = SimOptions::parse({"--order-backlog", "hs=20"}, error);
    ASSERT_TRUE(backlog) << error;
    ASSERT_TRUE(backlog->orderBacklog);
    EXPECT_EQ(backlog->orderBacklog->brokerType, "hs");
    EXPECT_EQ(backlog->orderBacklog->hold, std::chrono::seconds(20));
    EXPECT_EQ(backlog->orderBacklog->first, 1);
    EXPECT_EQ(backlog->orderBacklog->last, 1);
    struct Orders {
        const char* text;
        int first;
        int last;
    };
    // After the slash a single number is both ends of the range, so hs=20/2 gives 2 and 2, and
    // jw=0/3-7 gives 3 and 7. The last case also shows that a hold of 0 seconds is accepted.
    for (const Orders& held : {Orders{"hs=20/2", 2, 2}, Orders{"xh=5/1-2", 1, 2}, Orders{"jw=0/3-7", 3, 7}}) {
        const auto some = SimOptions::parse({"--order-backlog", held.text}, error);
        ASSERT_TRUE(some && some->orderBacklog) << held.text << ": " << error;
        EXPECT_EQ(some->orderBacklog->first, held.first) << held.text;
        EXPECT_EQ(some->orderBacklog->last, held.last) << held.text;
    }

    // The flag may be repeated, once for each broker type, and each use adds an entry to the map.
    // A negative number is kept as a clock that is behind.
    const auto clocks = SimOptions::parse({"--broker-clock", "hs=+60", "--broker-clock", "xh=-4"}, error);
    ASSERT_TRUE(clocks) << error;
    EXPECT_EQ(clocks->brokerClockAhead,
              (std::map<std::string, std::chrono::seconds>{{"hs", std::chrono::seconds(60)}, {"xh", std::chrono::seconds(-4)}}));

    // Each row is a whole argument list and must begin with the flag at fault, because the loop
    // below looks for the first argument in the error. Several rows sit one past a limit: 65536
    // for a port, 3601 seconds either way for a clock, 10001 for the growth. The row naming hs
    // twice is refused for the repeat.
    const std::vector<std::vector<std::string>> bad = {
        {"--http-port", "65536"}, {"--speed", "-1"},     {"--speed", "fast"},           {"--seed", "x"},
        {"--start", "tomorrow"},  {"--ports-file"},      {"--announce-update", "soon"}, {"--verbose"},
        {"--broker-ports", "9001"}, {"--trade-return-port", "-1"}, {"--order-backlog", "20"},
        {"--order-backlog", "=20"}, {"--order-backlog", "hs=-1"}, {"--order-backlog", "hs=3601"},
        {"--order-backlog", "hs=soon"}, {"--order-backlog", "hs=20/0"}, {"--order-backlog", "hs=20/3-2"},
        {"--order-backlog", "hs=20/"}, {"--order-backlog", "hs=20/2-"}, {"--broker-clock", "hs"},
        {"--broker-clock", "=4"}, {"--broker-clock", "hs=3601"}, {"--broker-clock", "hs=-3601"},
        {"--broker-clock", "hs=4s"}, {"--broker-clock", "hs=+-4"}, {"--broker-clock", "hs=4", "--broker-clock", "hs=5"},
        {"--history-fault", "lost-deal"}, {"--history-counting", "exclusive"}, {"--history-growth", "-1"},
        {"--history-growth", "10001"}, {"--history-growth", "fast"}, {"--history-cut", "0"}, {"--history-cut", "2nd"},
    };
    for (const auto& arguments : bad) {
        // Without this, a message left by the row before could satisfy the search for the flag's
        // name when both rows test the same flag.
        error.clear();
        EXPECT_FALSE(SimOptions::parse(arguments, error)) << arguments.front();
        EXPECT_NE(error.find(arguments.front()), std::string::npos) << error;
    }
}

// --history-keep: the newest N one- and five-minute bars, N/2 day bars, numbered from the
// oldest kept; none, every bar.
TEST(SimOptionsTest, HistoryKeepNamesHowManyBarsTheServerKeeps) {
    std::string error;
    const auto all = SimOptions::parse({}, error);
    ASSERT_TRUE(all) << error;
    EXPECT_FALSE(all->historyKeeping);
    const auto kept = SimOptions::parse({"--history-keep", "1200"}, error);
    ASSERT_TRUE(kept && kept->historyKeeping) << error;
    // The first argument is the kind of bar and the second the length of the series. Keeping 1200
    // of 5000 starts at 5000 - 1200 = 3800; kind 4 keeps half, 600, so its 301 bars all fit and
    // start at 0. Kind 0 is not cut at all.
    EXPECT_EQ(kept->historyKeeping->kept(2, 5000).first, 3800u);
    EXPECT_EQ(kept->historyKeeping->kept(3, 5000).size, 1200u);
    EXPECT_EQ(kept->historyKeeping->kept(4, 5000).size, 600u);
    EXPECT_EQ(kept->historyKeeping->kept(4, 301).first, 0u) << "a shorter series whole";
    EXPECT_EQ(kept->historyKeeping->kept(0, 5000).size, 5000u) << "the day's deals whole";
    // One is refused although it is positive: halved in whole numbers it would leave no day bars.
    for (const char* bad : {"1", "0", "-5", "12x", ""}) {
        error.clear();
        EXPECT_FALSE(SimOptions::parse({"--history-keep", bad}, error)) << bad;
        EXPECT_NE(error.find("--history-keep"), std::string::npos) << error;
    }
}

TEST(SimOptionsTest, ASpeedScheduleIsReadInTheOrderGivenAndBadEntriesAreRefused) {
    std::string error;
    const auto options = SimOptions::parse({"--speed", "600", "--speed-at", "2026-12-07 09:33=0", "--speed-at",
                                            "2026-12-07 15:00:30=20000", "--speed-at", "2026-12-07 09:00:00=0.5"},
                                           error);
    ASSERT_TRUE(options) << error;
    EXPECT_DOUBLE_EQ(options->speed, 600.0);
    // The 09:00 entry is the earliest but stays last, as it was given, so a reader of the schedule
    // can't take it to be sorted by time. The plain speed of 600 is held apart and is not an entry
    // here.
    const std::vector<MarketClock::SpeedChange> expected = {{simtest::wireMs("2026-12-07 09:33:00"), 0},
                                                            {simtest::wireMs("2026-12-07 15:00:30"), 20000},
                                                            {simtest::wireMs("2026-12-07 09:00:00"), 0.5}};
    EXPECT_EQ(options->speedSchedule, expected);
    EXPECT_TRUE(SimOptions::parse({}, error)->speedSchedule.empty());

    // Speeds of 0, 0.5 and 20000 are accepted above, while negative, infinite and 100001 are
    // refused. The last row writes one moment in two ways, so repeats are found by the time read
    // and not by the text.
    const std::vector<std::vector<std::string>> bad = {
        {"--speed-at"},
        {"--speed-at", "2026-12-07 09:33"},           // no speed
        {"--speed-at", "2026-12-07 09:33="},
        {"--speed-at", "=60"},                        // no time
        {"--speed-at", "09:33=0"},                    // no date
        {"--speed-at", "2026-12-07 25:00=1"},
        {"--speed-at", "2026-12-07 09:33=-1"},
        {"--speed-at", "2026-12-07 09:33=fast"},
        {"--speed-at", "2026-12-07 09:33=100001"},
        {"--speed-at", "2026-12-07 09:33=inf"},
        {"--speed-at", "2026-12-07 09:33=0", "--speed-at", "2026-12-07 09:33:00=60"},  // two speeds for one moment
    };
    for (const auto& arguments : bad) {
        error.clear();
        // The last argument is printed because the first is the same flag in every row.
        EXPECT_FALSE(SimOptions::parse(arguments, error)) << arguments.back();
        EXPECT_NE(error.find("--speed-at"), std::string::npos) << error;
    }
    EXPECT_NE(SimOptions::usage().find("--speed-at"), std::string::npos);
}

TEST(SimOptionsTest, AHoldIsAMarketTime) {
    std::string error;
    const auto held = SimOptions::parse({"--hold-at", "2026-12-11 20:59:30"}, error);
    ASSERT_TRUE(held) << error;
    EXPECT_EQ(held->holdAtMs, simtest::wireMs("2026-12-11 20:59:30"));
    // With no flag the hold is unset, so no moment has to stand for "never".
    EXPECT_FALSE(SimOptions::parse({}, error)->holdAtMs);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--hold-at"}, {"--hold-at", "20:59"}, {"--hold-at", "2026-12-11 25:00"}, {"--hold-at", ""}}) {
        error.clear();
        EXPECT_FALSE(SimOptions::parse(bad, error)) << bad.back();
        EXPECT_NE(error.find("--hold-at"), std::string::npos) << error;
    }
    EXPECT_NE(SimOptions::usage().find("--hold-at"), std::string::npos);
}

TEST(BundleSettingsTest, PortsAndVersionComeFromTheConfiguration) {
    // There are two hqSitItem elements and the values come from the first, so 9001 is expected and
    // not 1. The news port is the socketport of the separate hqSitItemV2 element.
    const auto settings = BundleSettings::fromText(
        R"(<config><Genernal AppVersion="2027-01-02"/><hqSite>)"
        R"(<hqSitItem ip="127.0.0.1" socketport="9001" httpport="9080" stockPort="9003"/>)"
        R"(<hqSitItem ip="127.0.0.1" socketport="1" httpport="2" stockPort="3"/></hqSite>)"
        R"(<hqSiteV2><hqSitItemV2 socketport="9004"/></hqSiteV2></config>)");
    EXPECT_EQ(settings.bootPort, 9001);
    EXPECT_EQ(settings.stockPort, 9003);
    EXPECT_EQ(settings.newsPort, 9004);
    EXPECT_EQ(settings.httpPort, 9080);
    EXPECT_EQ(settings.futuresPort, 7002);  // not in the file
    EXPECT_EQ(settings.appVersion, "2027-01-02");

    // A port above 65535 and one that is not a number each fall back to their own default, and the
    // rest of the text is still read.
    const auto broken = BundleSettings::fromText(R"(<config><hqSitItem socketport="99999" stockPort="x"/></config>)");
    EXPECT_EQ(broken.bootPort, 7001);
    EXPECT_EQ(broken.stockPort, 7003);

    const auto bundle = BundleSettings::load();  // the bundle's own file
    EXPECT_EQ(bundle.bootPort, 7001);
    EXPECT_EQ(bundle.httpPort, 8080);
    EXPECT_FALSE(bundle.appVersion.empty());
}

TEST(BundleSettingsTest, TradeSitesReachEveryBrokerTypeOverBothProtocols) {
    const auto settings = BundleSettings::fromText(
        R"(<config><tradeSite><site name="a" ip="127.0.0.1" port="9001" type="dd" protocol="http"/>)"
        R"(<site name="b" ip="127.0.0.1" port="x" type="hs" protocol="tcp"/>)"
        R"(<site name="c" port="9102" type="hs"/></tradeSite></config>)");
    ASSERT_EQ(settings.tradeSites.size(), 2u) << "a site without a usable port is left out";
    EXPECT_EQ(settings.tradeSites[0].type, "dd");
    EXPECT_EQ(settings.tradeSites[0].protocol, "http");
    EXPECT_EQ(settings.tradeSites[0].port, 9001);
    // Index 1 is site c, because b was dropped for its port. Site c has no address and no protocol
    // and is kept all the same, with the protocol left empty instead of filled with a default.
    EXPECT_EQ(settings.tradeSites[1].protocol, "");

    // Type and protocol are joined into one key, and a set folds sites that share a pair, so a
    // count of 1 below means at least one site. The 11 types over 2 protocols make 22 pairs that
    // the bundle must hold.
    std::set<std::string> served;
    for (const TradeSiteSetting& site : BundleSettings::load().tradeSites) served.insert(site.type + "/" + site.protocol);
    for (const char* type : {"dd", "hs", "sq", "jsd", "xh", "xhzc", "jw", "zss", "zss2", "zss3", "zss4"})
        for (const char* protocol : {"http", "tcp"})
            EXPECT_EQ(served.count(std::string(type) + "/" + protocol), 1u) << type << " over " << protocol;
}

TEST(NewsDeskTest, CategoriesNestAndArticlesAreFoundById) {
    struct Case {
        int32_t item;
        int32_t asked;
        bool belongs;
    };
    // Each row is an article's category, the category asked for and whether the first falls under
    // the second. A category belongs to itself, as 9 and 4 show, and asking for 0 does not take in
    // everything: 6 belongs to it but 1 does not.
    const Case cases[] = {{9, 9, true}, {9, 1, true}, {15, 1, true}, {16, 2, true}, {9, 2, false},
                          {6, 0, true}, {4, 4, true}, {1, 0, false}, {24, 3, true}};
    for (const auto& c : cases) EXPECT_EQ(NewsDesk::belongsTo(c.item, c.asked), c.belongs) << c.item << " in " << c.asked;

    const NewsDesk desk(simtest::testHash(), simtest::bundleCatalogue().futures());
    const int64_t now = simtest::wireMs("2026-12-07 10:00:00");
    const auto all = desk.headlines(now, std::nullopt);
    ASSERT_FALSE(all.empty());
    // Asked twice for the same moment, the desk gives equal lists, so an id taken from one list
    // still fits the next.
    EXPECT_EQ(all, desk.headlines(now, std::nullopt));
    for (const auto& item : all) {
        // The article is found from the id alone, without the moment the list was made for, and
        // its text must contain the headline's title.
        const auto text = desk.article(item.articleId);
        ASSERT_TRUE(text) << item.articleId;
        EXPECT_NE(text->find(item.title), std::string::npos);
    }
    // Refused are an empty id, a date without a number, a number the day does not reach, a day at
    // the weekend, a date with a letter in it and text that has no date at all. Each gives no
    // article.
    for (const char* id : {"", "20261207", "20261207-99", "20261205-01", "2026120a-01", "../etc/passwd"})
        EXPECT_FALSE(desk.article(id)) << id;  // 2026-12-05 is a Saturday
}

}  // namespace
}  // namespace nuvela
