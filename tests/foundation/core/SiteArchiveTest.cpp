#include "foundation/HqSite.h"
#include "foundation/TradeSite.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nuvela {
namespace {

HqSite::List sampleQuoteSites() {
    return {std::make_shared<HqSite>("主站", "127.0.0.1", "7001", "8080", "127.0.0.1", "7003"),
            std::make_shared<HqSite>("备用", "10.0.0.2", "7101", std::nullopt, std::nullopt, std::nullopt)};
}

void expectSameSite(const HqSite& a, const HqSite& b) {
    EXPECT_EQ(a.siteName(), b.siteName());
    EXPECT_EQ(a.siteIp(), b.siteIp());
    EXPECT_EQ(a.siteSocketPort(), b.siteSocketPort());
    EXPECT_EQ(a.siteHttpPort(), b.siteHttpPort());
    EXPECT_EQ(a.siteStockIp(), b.siteStockIp());
    EXPECT_EQ(a.siteStockPort(), b.siteStockPort());
}

TEST(SiteArchiveTest, QuoteSitesRoundTripWithAbsentFields) {
    test::TempDir data;
    HqSite written;
    written.arrayHqSite() = sampleQuoteSites();
    written.arrayHqSiteV2() = {std::make_shared<HqSite>("资讯", "127.0.0.1", "7004", "8080", std::nullopt, "")};
    written.saveHqSiteFile(data.path());

    HqSite read;
    read.loadHqSiteFile(data.path());
    ASSERT_EQ(read.arrayHqSite().size(), 2u);
    ASSERT_EQ(read.arrayHqSiteV2().size(), 1u);
    expectSameSite(*read.arrayHqSite()[0], *written.arrayHqSite()[0]);
    expectSameSite(*read.arrayHqSite()[1], *written.arrayHqSite()[1]);
    expectSameSite(*read.arrayHqSiteV2()[0], *written.arrayHqSiteV2()[0]);
    EXPECT_NE(data.read("hqSiteV3.dat").find("\"siteStockPort\""), std::string::npos);
    EXPECT_NE(data.read("hqSiteV3.dat").find("\"HqSiteFile\""), std::string::npos);
    EXPECT_NE(data.read("hqSiteV2.dat").find("\"HqSiteFileV2\""), std::string::npos);
}

TEST(SiteArchiveTest, LoadWithoutFileWritesBothLists) {
    test::TempDir data;
    HqSite sites;
    sites.arrayHqSite() = sampleQuoteSites();
    sites.loadHqSiteFile(data.path());
    EXPECT_EQ(sites.arrayHqSite().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(data.file("hqSiteV3.dat")));
    EXPECT_TRUE(std::filesystem::exists(data.file("hqSiteV2.dat")));
}

TEST(SiteArchiveTest, UndecodableSiteFilesKeepTheListsAndTheFiles) {
    const std::string damaged[] = {
        "{\"HqSiteFile\": [{\"SiteName\": \"cut",           // truncated
        "{\"Other\": []}",                                  // another root key
        "{\"HqSiteFile\": [{\"SiteIp\": 17}]}",             // a field that is not a text
        "{\"HqSiteFile\": {\"SiteIp\": \"h\"}}",            // not a list
        std::string("\x00\x01garbage", 9),
    };
    for (const std::string& content : damaged) {
        test::TempDir data;
        data.write("hqSiteV3.dat", content);
        HqSite sites;
        sites.arrayHqSite() = sampleQuoteSites();
        test::LogCapture log;
        sites.loadHqSiteFile(data.path());
        EXPECT_EQ(sites.arrayHqSite().size(), 2u);
        EXPECT_EQ(log.lines().size(), 1u) << content;
        EXPECT_EQ(data.read("hqSiteV3.dat"), content);
    }
}

TEST(SiteArchiveTest, TradeSitesRoundTripAndLoadWithoutFileKeepsTheList) {
    test::TempDir data;
    TradeSite written;
    written.array() = {std::make_shared<TradeSite>("本地 hs", "127.0.0.1", "9002", "hs", "http"),
                       std::make_shared<TradeSite>("本地 zss", "127.0.0.1", "9108", "zss", std::nullopt)};

    TradeSite untouched;
    untouched.array() = written.array();
    untouched.load(data.path());
    EXPECT_EQ(untouched.array().size(), 2u);

    written.save(data.path());
    TradeSite read;
    read.load(data.path());
    ASSERT_EQ(read.array().size(), 2u);
    EXPECT_EQ(read.array()[0]->name(), "本地 hs");
    EXPECT_EQ(read.array()[0]->port(), "9002");
    EXPECT_EQ(read.array()[1]->type(), "zss");
    EXPECT_EQ(read.array()[1]->protocol(), std::nullopt);
    EXPECT_NE(data.read("tradesite.dat").find("\"kTradeSitesFileKey\""), std::string::npos);
    EXPECT_EQ(read.array()[1]->description(),
              "name = 本地 zss  ip = 127.0.0.1 port = 9108  type = zss  protocol = (null)");
}

}  // namespace
}  // namespace nuvela
