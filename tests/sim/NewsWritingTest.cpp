// The simulator's sample news: every category writes Chinese headlines and articles, and a
// story of a traded subject quotes the simulated market itself: each figure (close or
// latest price, change, open, high, low, volume, open interest) is what the quote server
// shows for the subject's main contract at the story's moment, in the product's decimals
// and unit, one close per product and day, the words of direction following the change.
#include "SimTestSupport.h"
#include "foundation/APUtils.h"
#include "platform/Gb18030.h"
#include "sim/ContractSpecTable.h"
#include "sim/NewsDesk.h"
#include "sim/NewsWriting.h"
#include "sim/SimMarket.h"
#include "sim/TradingCalendar.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using Figures = NewsWriting::Figures;

// The figure (digits, a sign and a point) right after `marker`; empty when there is none.
std::string figureAfter(const std::string& text, const std::string& marker) {
    const auto start = text.find(marker);
    if (start == std::string::npos) return {};
    std::string figure;
    for (auto at = start + marker.size();
         at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.' || text[at] == '-'); ++at)
        figure += text[at];
    return figure;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A price of `dot` implied decimals, written out digit by digit.
std::string decimal(int64_t units, int dot) {
    std::string digits = std::to_string(units);
    if (dot == 0) return digits;
    while (digits.size() <= static_cast<std::size_t>(dot)) digits.insert(0, "0");
    return digits.substr(0, digits.size() - dot) + "." + digits.substr(digits.size() - dot);
}

// The change in per cent with two decimals, without its sign.
std::string percent(int64_t previous, int64_t now) {
    const double change = std::abs(static_cast<double>(now - previous) * 100.0 / static_cast<double>(previous));
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", std::floor(change * 100.0 + 0.5) / 100.0);
    return text;
}

const char* unitOf(const std::string& family) {
    if (family == "au") return "元/克";
    if (family == "IF") return "点";
    if (family == "sc") return "元/桶";
    return "元/吨";
}

TEST(NewsWritingTest, PricesKeepTheProductsDecimals) {
    EXPECT_EQ(NewsWriting::priceText(67532, 2), "675.32");
    EXPECT_EQ(NewsWriting::priceText(5, 2), "0.05");
    EXPECT_EQ(NewsWriting::priceText(38765, 1), "3876.5");
    EXPECT_EQ(NewsWriting::priceText(108535, 3), "108.535");
    EXPECT_EQ(NewsWriting::priceText(3312, 0), "3312");
    EXPECT_EQ(NewsWriting::changeHundredths(10000, 10144), 144);
    EXPECT_EQ(NewsWriting::changeHundredths(10000, 9856), -144);
    EXPECT_EQ(NewsWriting::changeHundredths(3000, 3001), 3) << "0.0333% rounds to 0.03%";
    EXPECT_EQ(NewsWriting::changeHundredths(2000, 2001), 5) << "0.05% exactly";
}

// Gold's figures at a moment after the close: every story of it quotes them, in 元/克 with
// two decimals, and says 涨, 跌 or 平 as the change is.
TEST(NewsWritingTest, AStoryQuotesTheFiguresItIsGiven) {
    Figures gold;
    gold.code = "au2702";
    gold.dot = 2;
    gold.previousClose = 67800;
    gold.open = 67760;
    gold.high = 68120;
    gold.low = 67320;
    gold.volume = 123456;
    gold.interestChange = -321;
    gold.closed = true;
    gold.nightSession = true;
    struct Case {
        int64_t close;
        const char* change;    // as the article writes it
        const char* headline;  // as a closing headline writes it
        const char* bearing;   // how the news weighs on the price
    };
    const Case cases[] = {{68012, "上涨0.31%", "沪金收涨0.31%，报680.12元/克", "支撑"},
                          {67456, "下跌0.51%", "沪金收跌0.51%，报674.56元/克", "压制"},
                          {67800, "持平", "沪金收平，报678.00元/克", "扰动"}};
    for (const Case& c : cases) {
        gold.last = c.close;
        int closings = 0;
        for (uint64_t story = 0; story < 64; ++story) {
            const uint64_t bits = story * 0x9E3779B97F4A7C15ull;
            const NewsWriting::Moment moment{16 * 60 + static_cast<int>(story), 2};
            const std::string headline = NewsWriting::headline(14, bits, moment, gold);
            const std::string article = NewsWriting::article(14, bits, moment, ~bits, "2026年12月14日", gold);
            ASSERT_TRUE(isValidUtf8(article));
            EXPECT_EQ(article.rfind("【2026年12月14日】" + headline + "。", 0), 0u) << article;
            EXPECT_TRUE(has(article, "沪金主力合约au2702开盘报677.60元/克，盘中最高681.20元/克，最低673.20元/克，收盘报" +
                                         NewsWriting::priceText(c.close, 2) + "元/克，较前一交易日收盘价678.00元/克" + c.change +
                                         "。全天成交123456手，持仓减少321手。"))
                << article;
            EXPECT_TRUE(has(article, "上方关注681.20元/克附近压力，下方关注673.20元/克一线支撑")) << article;
            EXPECT_TRUE(has(article, std::string("对价格形成") + c.bearing)) << article;
            EXPECT_TRUE(has(article, "本文由本地模拟行情生成")) << article;
            if (has(headline, "，报")) {
                EXPECT_EQ(headline, c.headline);
                ++closings;
            }
        }
        EXPECT_GT(closings, 5) << c.headline;
    }

    // While the day goes on the price is the latest, not a close, and no close is told.
    gold.closed = false;
    gold.last = 68012;
    for (uint64_t story = 0; story < 64; ++story) {
        const uint64_t bits = story * 0x9E3779B97F4A7C15ull;
        const NewsWriting::Moment moment{10 * 60 + static_cast<int>(story), 2};
        const std::string article = NewsWriting::article(14, bits, moment, ~bits, "2026年12月14日", gold);
        EXPECT_TRUE(has(article, "最新报680.12元/克")) << article;
        EXPECT_FALSE(has(article, "收盘报") || has(article, "全天")) << article;
    }
}

// A market the simulator does not trade is told without a figure of price or change.
TEST(NewsWritingTest, AnUntradedMarketQuotesNoPrice) {
    for (const int32_t category : {0, 5, 12, 13, 20, 24}) {
        EXPECT_EQ(NewsWriting::familyOf(category), "");
        for (uint64_t story = 0; story < 64; ++story) {
            const uint64_t bits = story * 0x9E3779B97F4A7C15ull;
            const NewsWriting::Moment moment{static_cast<int>(7 * 60 + 30 + story * 13), static_cast<int>(story % 5)};
            const std::string text = NewsWriting::article(category, bits, moment, ~bits, "2026年12月07日", std::nullopt);
            for (const char* quoted : {"报", "最高", "最低", "关注", "收盘价", "%", "涨", "跌"}) {
                const std::string figure = figureAfter(text, quoted);
                EXPECT_TRUE(figure.empty()) << category << ": " << quoted << figure << " in " << text;
            }
        }
    }
    for (const int32_t category : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 21, 22, 23})
        EXPECT_NE(NewsWriting::familyOf(category), "") << category;
}

TEST(NewsWritingTest, StoriesFitTheHourAndTheDay) {
    struct Case {
        int minute;
        int weekday;
        const char* never;  // a kind of story that does not go out then
    };
    Figures copper;
    copper.code = "cu2701";
    copper.previousClose = 76000;
    copper.open = copper.high = copper.low = copper.last = 76100;
    copper.nightSession = true;
    const Case cases[] = {{8 * 60, 2, "收盘点评"},   {10 * 60, 2, "早盘提示"}, {12 * 60, 2, "夜盘"},
                          {16 * 60, 2, "库存周报"},  {21 * 60 + 30, 4, "午间快讯"}, {8 * 60 + 30, 4, "午间快讯"}};
    for (const Case& c : cases) {
        copper.closed = c.minute >= 15 * 60 && c.minute < 21 * 60;
        for (uint64_t story = 0; story < 200; ++story) {
            const std::string headline = NewsWriting::headline(9, story * 0x9E3779B97F4A7C15ull, {c.minute, c.weekday}, copper);
            EXPECT_EQ(headline.find(c.never), std::string::npos) << c.minute << " " << headline;
        }
    }
    // The weekly stock report goes out on Friday afternoons.
    copper.closed = true;
    bool friday = false;
    for (uint64_t story = 0; story < 200 && !friday; ++story)
        friday = has(NewsWriting::headline(9, story * 0x9E3779B97F4A7C15ull, {16 * 60, 4}, copper), "库存周报");
    EXPECT_TRUE(friday);
    // A product without a night session has no night story, and a day not yet over no close.
    Figures index = copper;
    index.code = "IF2701";
    index.nightSession = false;
    index.closed = false;
    for (uint64_t story = 0; story < 200; ++story) {
        EXPECT_FALSE(has(NewsWriting::headline(4, story * 0x9E3779B97F4A7C15ull, {7 * 60 + 40, 1}, index), "夜盘"));
        EXPECT_FALSE(has(NewsWriting::headline(4, story * 0x9E3779B97F4A7C15ull, {15 * 60 + 40, 1}, index), "收"));
    }
}

// Every story's words fit what its subject is, told at every hour and weekday, with and
// without figures: a stock index and an index of commodity futures have no stock report,
// inventories or import arrivals, and goods are not moved by shares. Each kind has words
// of its own, so none of them is left with the market-wide ones alone.
TEST(NewsWritingTest, TheWordsFitTheKindOfSubject) {
    struct Kind {
        const char* name;
        std::vector<int32_t> categories;
        std::vector<const char*> never;      // in no headline or article of the kind
        std::vector<const char*> somewhere;  // in some story of the kind
    };
    const std::vector<const char*> goodsOnly = {"库存", "进口", "到港", "下游需求", "供应", "成本支撑", "万吨"};
    std::vector<int32_t> goods;
    for (int32_t category = 0; category <= 24; ++category)
        if (category != 0 && category != 4) goods.push_back(category);
    const Kind kinds[] = {
        {"stock index", {4}, goodsOnly, {"两市成交额", "权重股", "政策预期"}},
        {"commodity index", {0}, goodsOnly, {"板块"}},
        {"goods", goods, {"两市", "权重股", "盈利预期", "股市"}, {"库存数据超预期", "进口到港增加", "库存周报"}},
    };
    for (const Kind& kind : kinds) {
        std::set<std::string> seen;
        for (const int32_t category : kind.categories) {
            const std::string family = NewsWriting::familyOf(category);
            std::optional<Figures> figures;
            if (!family.empty()) {
                figures.emplace();
                figures->code = family + "2701";
                figures->previousClose = 38000;
                figures->open = figures->low = 37900;
                figures->high = 38400;
                figures->volume = 5000;
                figures->nightSession = family != "IF";
            }
            for (int minute = 7 * 60 + 30; minute < 22 * 60; minute += 17) {
                if (figures) {
                    figures->closed = minute >= 15 * 60 && minute < 21 * 60;
                    figures->last = 37900 + 100 * (minute % 5);  // falls, rises and holds
                }
                for (int weekday = 0; weekday < 5; ++weekday) {
                    for (uint64_t story = 0; story < 8; ++story) {
                        const uint64_t bits = (story * 5 + static_cast<uint64_t>(minute + weekday)) * 0x9E3779B97F4A7C15ull;
                        const NewsWriting::Moment moment{minute, weekday};
                        const std::string text = NewsWriting::headline(category, bits, moment, figures) + "\n" +
                                                 NewsWriting::article(category, bits, moment, ~bits, "2026年12月14日", figures);
                        for (const char* word : kind.never) ASSERT_FALSE(has(text, word)) << kind.name << ": " << word << " in " << text;
                        for (const char* word : kind.somewhere)
                            if (has(text, word)) seen.insert(word);
                    }
                }
            }
        }
        for (const char* word : kind.somewhere) EXPECT_TRUE(seen.count(word)) << kind.name << " never says " << word;
    }
}

// The quote the futures server shows for one product at a moment.
_tCurrentHQ quoteAt(const ProductDefinition& product, int64_t wireMs) {
    return SimMarket({product}, simtest::testHash(), wireMs).quotes().front();
}

// Every story of three weeks of the desk's news: each figure quoted is the simulated
// market's for the subject's main contract at the story's moment, and each product and
// day has one close, whichever stories tell it.
TEST(NewsDeskTest, EveryFigureQuotedIsTheSimulatedMarkets) {
    const auto& futures = simtest::bundleCatalogue().futures();
    const NewsDesk desk(simtest::testHash(), futures);
    std::map<std::string, const ProductDefinition*> byCode;
    for (const ProductDefinition& product : futures) byCode[product.alias] = &product;
    std::map<std::pair<std::string, int64_t>, std::set<std::string>> closes;  // by code and trading day
    int quoting = 0;
    int closings = 0;
    for (const NewsItem& item : desk.headlines(simtest::wireMs("2026-12-18 22:30:00"), std::nullopt)) {
        const auto article = desk.article(item.articleId);
        ASSERT_TRUE(article) << item.articleId;
        SCOPED_TRACE(*article);
        ASSERT_EQ(article->rfind("【", 0), 0u);
        EXPECT_TRUE(has(*article, item.title + "。"));
        EXPECT_TRUE(has(*article, "（本文由本地模拟行情生成"));
        const auto codeAt = article->find("主力合约");
        const std::string family = NewsWriting::familyOf(item.category);
        ASSERT_EQ(codeAt != std::string::npos, !family.empty()) << "a traded subject quotes its market";
        if (family.empty()) continue;
        std::string code;
        for (auto at = codeAt + std::string("主力合约").size(); at < article->size() && std::isalnum(static_cast<unsigned char>((*article)[at])); ++at)
            code += (*article)[at];
        ASSERT_TRUE(byCode.count(code)) << code;
        const ProductDefinition& product = *byCode[code];
        EXPECT_EQ(ContractSpecTable::familyOf(code), family);
        EXPECT_EQ(product.dailyVolume, [&] {  // the main contract trades the most of its family
            int64_t most = 0;
            for (const ProductDefinition& other : futures)
                if (ContractSpecTable::familyOf(other.alias) == family) most = std::max(most, other.dailyVolume);
            return most;
        }());

        // The market at the moment; before the running day's first deal, the day before's end.
        const int64_t seconds = item.unixTime + APUtils::kSecondsFrom1900To1970 + 8 * 3600;  // wire seconds
        int64_t day = product.sessions.tradingDayAt(seconds);
        _tCurrentHQ quote = quoteAt(product, seconds * 1000);
        if (quote.Accept_Vol == 0) {
            day = TradingCalendar::previousTradingDay(day);
            quote = quoteAt(product, product.sessions.dayEnd(day) * 1000);
        }
        const auto price = [&](int64_t units) { return decimal(units, product.dot) + unitOf(family); };
        const bool closed = quote.Close_Price != 0;
        const std::string& text = *article;
        EXPECT_TRUE(has(text, "开盘报" + price(quote.Open_Price)));
        EXPECT_TRUE(has(text, "盘中最高" + price(quote.High_Price)));
        EXPECT_TRUE(has(text, "最低" + price(quote.Low_Price)));
        EXPECT_TRUE(has(text, (closed ? "收盘报" : "最新报") + price(quote.Last_Price)));
        EXPECT_TRUE(has(text, "较前一交易日收盘价" + price(quote.Fore_Close_Price)));
        EXPECT_TRUE(has(text, "上方关注" + price(quote.High_Price)));
        EXPECT_TRUE(has(text, "下方关注" + price(quote.Low_Price)));
        EXPECT_TRUE(has(text, (closed ? "全天成交" : "成交") + std::to_string(quote.Accept_Vol) + "手"));
        const int64_t interest = quote.Hold_Vol - quote.LastCloseHold;
        EXPECT_TRUE(has(text, std::string(interest >= 0 ? "持仓增加" : "持仓减少") + std::to_string(std::abs(interest)) + "手"));
        const int64_t move = quote.Last_Price - quote.Fore_Close_Price;
        const std::string change = move > 0   ? "上涨" + percent(quote.Fore_Close_Price, quote.Last_Price)
                                   : move < 0 ? "下跌" + percent(quote.Fore_Close_Price, quote.Last_Price)
                                              : "持平";
        EXPECT_TRUE(has(text, price(quote.Fore_Close_Price) + change + "。"));
        EXPECT_TRUE(has(text, move > 0 ? "形成支撑" : move < 0 ? "形成压制" : "形成扰动"));

        // The headline's own figures.
        const std::string& title = item.title;
        if (has(title, "，报")) {
            EXPECT_TRUE(closed);
            EXPECT_EQ(figureAfter(title, "，报") + unitOf(family), price(quote.Close_Price));
            EXPECT_TRUE(has(title, move > 0 ? "收涨" + percent(quote.Fore_Close_Price, quote.Close_Price)
                                   : move < 0 ? "收跌" + percent(quote.Fore_Close_Price, quote.Close_Price)
                                              : std::string("收平")));
            ++closings;
        }
        EXPECT_TRUE(!has(title, "半日") || has(title, "半日" + change));
        EXPECT_TRUE(!has(title, "一线") || figureAfter(title, "关注") == decimal(quote.Last_Price, product.dot));
        for (const char* word : {"走高", "上行", "拉升", "回升"}) EXPECT_TRUE(!has(title, word) || move > 0) << word;
        for (const char* word : {"回落", "下行", "弱势"}) EXPECT_TRUE(!has(title, word) || move < 0) << word;

        if (closed) {
            closes[{code, day}].insert(decimal(quote.Close_Price, product.dot));
            closes[{code, day}].insert(figureAfter(text, "收盘报"));
        }
        closes[{code, TradingCalendar::previousTradingDay(day)}].insert(figureAfter(text, "较前一交易日收盘价"));
        ++quoting;
    }
    EXPECT_GT(quoting, 200);
    EXPECT_GT(closings, 10);
    for (const auto& [product, told] : closes)
        EXPECT_EQ(told.size(), 1u) << product.first << " on day " << product.second << " closes at more than one price";
}

}  // namespace
}  // namespace nuvela
