// The news screen without widgets: the category code of every tab, the headline rows of a
// reply (order, time text in any machine zone, undecodable records), paging, and where
// the news comes from.
#include "foundation/HqSite.h"
#include "panels/news/NewsCategory.h"
#include "panels/news/NewsHeadlineList.h"
#include "panels/news/NewsSite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {
namespace {

// Checks the news logic through direct calls, with no server or event loop. Records built here,
// where std::nullopt stands for a field that could not be decoded, go through the static
// fromRecords to become headline rows; ready-made rows go to replace, and the paging cases then
// step one list from page to page. The site cases share state: NewsSite::fromConfig takes no
// argument and reads the process-wide HqSite list, so that list has to be filled before each call
// and emptied afterwards.
TServersideNews record(uint32_t time, std::optional<std::string> title, std::optional<std::string> url) {
    TServersideNews news;
    news.set_newsTime(time);
    news.set_title(std::move(title));
    news.set_url(std::move(url));
    return news;
}

// The article id is the row's index as text, so a paging case can tell from the first id on a page
// where that page starts.
std::vector<NewsHeadline> numbered(int count) {
    std::vector<NewsHeadline> rows;
    for (int i = 0; i < count; ++i) rows.push_back({"headline " + std::to_string(i), "t", std::to_string(i)});
    return rows;
}

TEST(NewsCategoryTest, EveryTabCarriesItsCategoryInTheCode) {
    struct Case {
        int top;
        int sub;  // -1: the top tab itself
        uint16_t mar;
    };
    // A top tab's code is its index less one. Sub-tab 0 repeats its top tab's code, and the other
    // sub-tabs are numbered on from one top tab to the next: 6 to 8 under tab 1, 9 to 15 under tab
    // 2, 16 to 20 under tab 3, 21 to 24 under tab 4. So {2, 5} gives 8 + 5 = 13.
    const Case cases[] = {{1, -1, 0}, {2, -1, 1}, {3, -1, 2},  {4, -1, 3},  {5, -1, 4},  {6, -1, 5},
                          {1, 0, 0},  {1, 1, 6},  {1, 3, 8},   {2, 0, 1},   {2, 1, 9},   {2, 5, 13},
                          {2, 7, 15}, {3, 1, 16}, {3, 5, 20},  {4, 0, 3},   {4, 1, 21},  {4, 4, 24}};
    for (const Case& c : cases) {
        const auto code = c.sub < 0 ? NewsCategory::topCode(c.top) : NewsCategory::subCode(c.top, c.sub);
        ASSERT_TRUE(code) << c.top << "/" << c.sub;
        EXPECT_EQ(code->mar, c.mar) << c.top << "/" << c.sub;
        EXPECT_EQ(code->alias2, (std::array<uint8_t, 8>{})) << c.top << "/" << c.sub;
    }
    // Tab 0 asks for all news. It needs a code of all ones because mar 0 is already the category
    // of tab 1.
    const auto all = NewsCategory::topCode(0);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->mar, 0xFFFF);
    EXPECT_EQ(all->alias2, (std::array<uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Tabs without sub-tabs, and pairs that name no tab.
    for (const int top : {0, 5, 6}) EXPECT_FALSE(NewsCategory::hasSubTabs(top)) << top;
    EXPECT_EQ(NewsCategory::subTitleKeys(2).size(), 8u);
    EXPECT_EQ(NewsCategory::subTitleKeys(4).back(), "NYMEX");
    EXPECT_FALSE(NewsCategory::subCode(0, 0));
    // Tab 4 has sub-tabs 0 to 4, so 5 is the first index past its end.
    EXPECT_FALSE(NewsCategory::subCode(4, 5));
    EXPECT_FALSE(NewsCategory::subCode(1, -1));
    EXPECT_FALSE(NewsCategory::topCode(7));
    EXPECT_FALSE(NewsCategory::topCode(-1));
}

// Restores the machine zone after a case that changed it.
class ZoneGuard {
public:
    ZoneGuard() {
        // The value is copied because a later setenv may invalidate the pointer getenv returned.
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
    }
    ~ZoneGuard() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library may keep using the zone it read before until tzset runs, so each change of
        // TZ is followed by one.
        tzset();
    }
    static void use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    // Empty means TZ was not set at all, which the destructor restores with unsetenv; a TZ set to
    // an empty string is a different state.
    std::optional<std::string> saved_;
};

TEST(NewsHeadlineListTest, TimesReadAtUtcPlus8WhateverTheMachineZone) {
    ZoneGuard guard;
    struct Case {
        uint32_t time;
        const char* text;
    };
    // Each text is the UTC time plus eight hours, so second 0 reads 08:00. The last two cases are
    // one second apart on either side of midnight at UTC+8, where the day and the year change
    // together.
    const Case cases[] = {{0, "1970-01-01 08:00"},
                          {1796607300, "2026-12-07 09:35"},
                          {1798732800, "2027-01-01 00:00"},  // 16:00 UTC on New Year's Eve
                          {1798732799, "2026-12-31 23:59"}};
    for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York"}) {
        ZoneGuard::use(zone);
        for (const Case& c : cases) EXPECT_EQ(NewsHeadlineList::timeText(c.time), c.text) << zone << " " << c.time;
    }
}

TEST(NewsHeadlineListTest, RowsAreTheReplyNewestFirstWithoutUndecodableRecords) {
    // The records run oldest first, a minute apart. The second lacks a title and the third an
    // article id, and either gap drops the whole record, which leaves a4 (09:38) ahead of a1
    // (09:35).
    const std::vector<TServersideNews> reply = {
        record(1796607300, "沪铜小幅走高", "a1"),
        record(1796607360, std::nullopt, "a2"),  // title not UTF-8
        record(1796607420, "郑糖日评", std::nullopt),  // article id not GB 18030
        record(1796607480, "原油承压下行", "a4"),
    };
    const auto rows = NewsHeadlineList::fromRecords(reply, {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (NewsHeadline{"原油承压下行", "2026-12-07 09:38", "a4"}));
    EXPECT_EQ(rows[1], (NewsHeadline{"沪铜小幅走高", "2026-12-07 09:35", "a1"}));

    // The function passed in rewrites only the title; the article id must come through unchanged,
    // since the article is requested by it. The empty argument above leaves titles as they are.
    const auto converted = NewsHeadlineList::fromRecords(reply, [](const std::string& title) { return "[" + title + "]"; });
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0].title, "[原油承压下行]");
    EXPECT_EQ(converted[0].articleId, "a4");
}

TEST(NewsHeadlineListTest, DirectionOverridesInATitleAreRemoved) {
    // U+202E would make the text after it display right to left, so "exe.txt" would read as
    // "txt.exe". The override, the isolate and their closing marks go, and the visible characters
    // keep their order.
    const std::vector<TServersideNews> reply = {record(1796607300, "附件\u202Eexe.txt\u202C已发布\u2066!\u2069", "a1")};
    const auto rows = NewsHeadlineList::fromRecords(reply, {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "附件exe.txt已发布!");
}

TEST(NewsHeadlineListTest, ThirtyRowsAPageAndThePageButtonsStayInRange) {
    struct Step {
        int tag;  // -1: a new list
        int firstRow;
        std::size_t rows;
        const char* label;
    };
    NewsHeadlineList list;
    list.replace(numbered(61));
    // The steps build on each other: each starts from the page the one before left. 61 rows make
    // pages of 30, 30 and 1, so the last page starts at row 60.
    const Step steps[] = {
        {NewsHeadlineList::kPreviousPage, 0, 30, "1/3"},  // stays on page 1
        {NewsHeadlineList::kNextPage, 30, 30, "2/3"},
        {NewsHeadlineList::kLastPage, 60, 1, "3/3"},
        {NewsHeadlineList::kNextPage, 60, 1, "3/3"},  // stays on the last page
        {NewsHeadlineList::kPreviousPage, 30, 30, "2/3"},
        {NewsHeadlineList::kFirstPage, 0, 30, "1/3"},
        {7, 0, 30, "1/3"},  // no such button
    };
    for (const Step& step : steps) {
        list.pageAction(step.tag);
        // This has to be an ASSERT, because front() on an empty page would be undefined.
        ASSERT_EQ(list.shown().size(), step.rows) << step.tag;
        EXPECT_EQ(list.shown().front().articleId, std::to_string(step.firstRow)) << step.tag;
        EXPECT_EQ(list.pageLabel(), step.label) << step.tag;
    }

    // Exactly one full page must not produce an empty second one.
    list.replace(numbered(30));
    EXPECT_EQ(list.pageLabel(), "1/1");
    EXPECT_EQ(list.shown().size(), 30u);
    list.pageAction(NewsHeadlineList::kLastPage);
    EXPECT_EQ(list.pageLabel(), "1/1");

    // An empty reply empties the list; the buttons then change nothing.
    list.pageAction(NewsHeadlineList::kNextPage);
    list.replace({});
    EXPECT_TRUE(list.shown().empty());
    EXPECT_EQ(list.pageLabel(), "");
    list.pageAction(NewsHeadlineList::kLastPage);
    // With no pages, a last-page index taken as the page count less one would be -1; it has to
    // stay 0.
    EXPECT_EQ(list.pageIndex(), 0);
    EXPECT_TRUE(list.shown().empty());
}

class NewsSiteTest : public ::testing::Test {
protected:
    // The site list outlives the test, so a site left in it would be seen by whatever runs next in
    // this process.
    void TearDown() override { HqSite::getInstance().arrayHqSiteV2().clear(); }
    static void useSite(HqSite::Text ip, HqSite::Text port, HqSite::Text httpPort) {
        HqSite::getInstance().arrayHqSiteV2() = {
            std::make_shared<HqSite>("news", std::move(ip), std::move(port), std::move(httpPort), std::nullopt, std::nullopt)};
    }
};

TEST_F(NewsSiteTest, OnlyAFirstSiteWithAHostAndAUsablePortServesNews) {
    HqSite::getInstance().arrayHqSiteV2().clear();
    EXPECT_FALSE(NewsSite::fromConfig());
    // Port 0 and 65536 lie just outside the usable range of 1 to 65535, and "7004x" shows that a
    // number followed by other characters is refused rather than cut short.
    for (const char* port : {"0", "65536", "-7", "7004x", ""}) {
        useSite("127.0.0.1", std::string(port), "8080");
        EXPECT_FALSE(NewsSite::fromConfig()) << port;
    }
    useSite(std::nullopt, "7004", "8080");
    EXPECT_FALSE(NewsSite::fromConfig());
    useSite("127.0.0.1", std::nullopt, "8080");
    EXPECT_FALSE(NewsSite::fromConfig());
    // A host that would carry the article address elsewhere serves no news.
    for (const char* host : {"evil.example/x?", "user@news.example", "news.example:99", "a b", "", "news.example#"}) {
        useSite(std::string(host), "7004", "8080");
        EXPECT_FALSE(NewsSite::fromConfig()) << host;
    }

    // 8081 differs from the fallback of 8080, so the check below proves that the configured value
    // was read.
    useSite("news.example", "7004", "8081");
    auto site = NewsSite::fromConfig();
    ASSERT_TRUE(site);
    EXPECT_EQ(site->host, "news.example");
    EXPECT_EQ(site->port, 7004);
    EXPECT_EQ(site->httpPort, 8081);
    // The HTTP port is treated more leniently than the news port: when it is absent or not a
    // number, the site still serves news and 8080 is used.
    useSite("news.example", "7004", std::nullopt);
    EXPECT_EQ(NewsSite::fromConfig()->httpPort, 8080);
    useSite("news.example", "7004", "eighty");
    EXPECT_EQ(NewsSite::fromConfig()->httpPort, 8080);
}

TEST_F(NewsSiteTest, TheArticleIdIsPercentEncodedInTheUrl) {
    const NewsSite site{"127.0.0.1", 7004, 8080};
    EXPECT_EQ(site.articleUrl("20261207-03"), "http://127.0.0.1:8080/?id1=20261207-03");
    // Left as they are, "&" would end the id1 value early. The space becomes %20 rather than "+",
    // and 铜 is written as its three UTF-8 bytes, E9 93 9C.
    EXPECT_EQ(site.articleUrl("a&b=c d/铜"), "http://127.0.0.1:8080/?id1=a%26b%3Dc%20d%2F%E9%93%9C");
}

}  // namespace
}  // namespace nuvela
