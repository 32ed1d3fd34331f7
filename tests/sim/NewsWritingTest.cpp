// The simulator's sample news: every category writes Chinese headlines and articles whose
// figures agree with each other.
#include "platform/Gb18030.h"
#include "sim/NewsWriting.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace nuvela {
namespace {

// The figure (digits and a point) right after `marker`; empty when there is none.
std::string figureAfter(const std::string& text, const std::string& marker) {
    const auto start = text.find(marker);
    if (start == std::string::npos) return {};
    std::string figure;
    for (auto at = start + marker.size(); at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.'); ++at)
        figure += text[at];
    return figure;
}

TEST(NewsWritingTest, HeadlineAndArticleTellTheSameFigures) {
    int closesCompared = 0;
    for (int32_t category = 0; category <= 24; ++category) {
        for (uint64_t story = 0; story < 64; ++story) {
            const uint64_t bits = story * 0x9E3779B97F4A7C15ull;
            const NewsWriting::Moment moment{static_cast<int>(7 * 60 + 30 + story * 13), static_cast<int>(story % 5)};
            const std::string headline = NewsWriting::headline(category, bits, moment);
            const std::string article = NewsWriting::article(category, bits, moment, ~bits, "2026年12月07日");
            ASSERT_TRUE(isValidUtf8(headline));
            ASSERT_TRUE(isValidUtf8(article));
            EXPECT_EQ(headline, NewsWriting::headline(category, bits, moment));  // same bits, same story
            EXPECT_EQ(article.rfind("【2026年12月07日】" + headline, 0), 0u) << article;
            EXPECT_NE(article.find("盘面"), std::string::npos);
            EXPECT_EQ(article.find('-'), std::string::npos) << article;  // no negative figure
            // A headline that names the close names the article's close.
            const std::string headlineClose = figureAfter(headline, "，报");
            if (!headlineClose.empty()) {
                EXPECT_EQ(figureAfter(article, "收盘报"), headlineClose) << headline << "\n" << article;
                ++closesCompared;
            }
        }
    }
    EXPECT_GT(closesCompared, 20);
}

TEST(NewsWritingTest, StoriesFitTheHourAndTheDay) {
    struct Case {
        int minute;
        int weekday;
        const char* never;  // a kind of story that does not go out then
    };
    const Case cases[] = {{8 * 60, 2, "收盘点评"},   {10 * 60, 2, "早盘提示"}, {12 * 60, 2, "夜盘"},
                          {16 * 60, 2, "库存周报"},  {21 * 60 + 30, 4, "午间快讯"}, {8 * 60 + 30, 4, "午间快讯"}};
    for (const Case& c : cases) {
        for (uint64_t story = 0; story < 200; ++story) {
            const std::string headline = NewsWriting::headline(9, story * 0x9E3779B97F4A7C15ull, {c.minute, c.weekday});
            EXPECT_EQ(headline.find(c.never), std::string::npos) << c.minute << " " << headline;
        }
    }
    // The weekly stock report goes out on Friday afternoons.
    bool friday = false;
    for (uint64_t story = 0; story < 200 && !friday; ++story)
        friday = NewsWriting::headline(9, story * 0x9E3779B97F4A7C15ull, {16 * 60, 4}).find("库存周报") != std::string::npos;
    EXPECT_TRUE(friday);
}

}  // namespace
}  // namespace nuvela
