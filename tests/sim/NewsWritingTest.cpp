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
            const std::string headline = NewsWriting::headline(category, bits);
            const std::string article = NewsWriting::article(category, bits, ~bits, "2026年12月07日");
            ASSERT_TRUE(isValidUtf8(headline));
            ASSERT_TRUE(isValidUtf8(article));
            EXPECT_EQ(headline, NewsWriting::headline(category, bits));  // same bits, same story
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

}  // namespace
}  // namespace nuvela
