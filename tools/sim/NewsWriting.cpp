#include "sim/NewsWriting.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace nuvela {

namespace {

// What a subject is decides the words that fit it: goods are stored, shipped and
// processed; an index of commodity futures moves with its sectors; a stock index with the
// shares it is made of. Neither index has a stock of goods or an import to wait for.
enum class Kind { Goods, CommodityIndex, StockIndex };

struct Subject {
    const char* name;    // as a headline names it
    const char* family;  // the contracts it quotes; empty: a market the simulator does not trade
    const char* unit;
    const char* driver;  // what moves it
    Kind kind = Kind::Goods;
};

// By category code: the top tabs 0 to 5, then their sub-tabs 6 to 24.
const Subject& subjectOf(int32_t category) {
    static const auto* subjects = new std::vector<Subject>{
        {"南华商品指数", "", "点", "宏观预期", Kind::CommodityIndex}, {"沪铜", "cu", "元/吨", "美元指数"},
        {"豆粕", "m", "元/吨", "美豆走势"},               {"原油", "sc", "元/桶", "地缘局势"},
        {"沪深300股指期货", "IF", "点", "北向资金", Kind::StockIndex}, {"长江现货铜", "", "元/吨", "下游采购"},
        {"沪铝", "al", "元/吨", "电解铝产能"},            {"玉米", "c", "元/吨", "新粮上市"},
        {"甲醇", "MA", "元/吨", "装置检修"},              {"沪铜", "cu", "元/吨", "冶炼加工费"},
        {"沪铝", "al", "元/吨", "氧化铝价格"},            {"沪锌", "zn", "元/吨", "矿山复产"},
        {"LME三个月铜", "", "美元/吨", "LME库存"},        {"COMEX黄金", "", "美元/盎司", "美联储议息"},
        {"沪金", "au", "元/克", "避险需求"},              {"螺纹钢", "rb", "元/吨", "地产开工"},
        {"豆一", "a", "元/吨", "国产大豆收购"},           {"玉米淀粉", "cs", "元/吨", "深加工利润"},
        {"郑棉", "CF", "元/吨", "纺企订单"},              {"郑糖", "SR", "元/吨", "压榨进度"},
        {"CBOT大豆", "", "美分/蒲式耳", "南美天气"},      {"PTA", "TA", "元/吨", "聚酯开工"},
        {"燃料油", "fu", "元/吨", "船燃需求"},            {"天然橡胶", "ru", "元/吨", "产区天气"},
        {"NYMEX原油", "", "美元/桶", "OPEC+减产"},
    };
    const auto index = static_cast<std::size_t>(category);
    return index < subjects->size() ? (*subjects)[index] : subjects->front();
}

const std::vector<const char*> kRises = {"小幅走高", "震荡上行", "低开高走", "大幅拉升", "稳步回升"};
const std::vector<const char*> kFalls = {"震荡回落", "承压下行", "高开低走", "冲高回落", "弱势整理"};
const std::vector<const char*> kFlats = {"窄幅震荡", "横盘整理", "平盘附近徘徊"};
// What a story says moves the market, by the subject's kind.
const std::vector<const char*> kGoodsReasons = {"资金持续流入", "市场观望情绪浓厚", "库存数据超预期", "下游需求回暖",
                                                "宏观情绪偏暖", "进口到港增加", "供应担忧升温", "成本支撑增强"};
const std::vector<const char*> kCommodityIndexReasons = {"资金持续流入", "市场观望情绪浓厚", "工业品板块轮动",
                                                         "农产品板块分化", "宏观情绪偏暖", "海外大宗商品波动"};
const std::vector<const char*> kStockIndexReasons = {"资金持续流入", "市场观望情绪浓厚", "权重股表现分化", "两市成交额放大",
                                                     "宏观情绪偏暖", "政策预期升温", "外围股市波动", "企业盈利预期改善"};
const std::vector<const char*> kOutlooks = {"维持区间震荡", "延续反弹", "震荡偏弱", "寻求支撑", "挑战前高"};
const std::vector<const char*> kAdvice = {"逢低轻仓试多", "观望为主", "区间内高抛低吸", "等待回调后介入",
                                          "关注区间上沿压力", "控制仓位、设好止损"};

const char* pick(const std::vector<const char*>& list, uint64_t bits) { return list[bits % list.size()]; }

const std::vector<const char*>& reasonsOf(const Subject& subject) {
    switch (subject.kind) {
    case Kind::CommodityIndex: return kCommodityIndexReasons;
    case Kind::StockIndex: return kStockIndexReasons;
    case Kind::Goods: break;
    }
    return kGoodsReasons;
}

// Which way the subject went: the sign of its change where the market is known, else a
// bit of the seed (a story of an untraded market quotes no figure it could contradict).
enum class Trend { Up, Down, Flat };

Trend trendOf(uint64_t bits, const std::optional<NewsWriting::Figures>& figures) {
    if (!figures) return (bits & 1) != 0 ? Trend::Up : Trend::Down;
    if (figures->last > figures->previousClose) return Trend::Up;
    return figures->last < figures->previousClose ? Trend::Down : Trend::Flat;
}

const char* trendWords(Trend trend, uint64_t bits) {
    if (trend == Trend::Up) return pick(kRises, bits);
    return pick(trend == Trend::Down ? kFalls : kFlats, bits);
}

std::string percentText(int64_t hundredths) {
    const long long size = std::llabs(hundredths);
    char text[48];
    std::snprintf(text, sizeof text, "%lld.%02lld%%", size / 100, size % 100);
    return text;
}

// "上涨1.44%", "下跌0.31%" or the flat word.
std::string changeText(const NewsWriting::Figures& figures, const char* up, const char* down, const char* flat) {
    if (figures.last == figures.previousClose) return flat;
    return std::string(figures.last > figures.previousClose ? up : down) +
           percentText(NewsWriting::changeHundredths(figures.previousClose, figures.last));
}

enum class Story { Close, Morning, Institution, Stocks, Review, Positions, Noon, Night, Basis };

// The kinds of story that fit the moment of publication.
std::vector<Story> storiesAt(NewsWriting::Moment moment) {
    const int minute = moment.minuteOfDay;
    if (minute < 9 * 60) return {Story::Morning, Story::Night, Story::Institution, Story::Basis};
    if (minute < 11 * 60 + 30) return {Story::Institution, Story::Basis};
    if (minute < 13 * 60 + 30) return {Story::Noon, Story::Institution, Story::Basis};
    if (minute < 15 * 60) return {Story::Institution, Story::Basis};
    if (minute < 21 * 60) {
        std::vector<Story> stories{Story::Close, Story::Review, Story::Positions, Story::Institution, Story::Basis};
        if (moment.weekday == 4) stories.push_back(Story::Stocks);  // the week's stock report, on Fridays
        return stories;
    }
    return {Story::Night, Story::Institution};
}

// Whether the subject and the market as known can tell the story: a close only once the
// day is over, a noon change only with figures, a night session only of a product that has
// one, a stock report only of goods.
bool canTell(Story story, const Subject& subject, const std::optional<NewsWriting::Figures>& figures) {
    switch (story) {
    case Story::Close: return figures && figures->closed;
    case Story::Noon: return figures.has_value();
    case Story::Review: return !figures || figures->closed;
    case Story::Night: return !figures || figures->nightSession;
    case Story::Stocks: return subject.kind == Kind::Goods;
    default: return true;
    }
}

Story storyOf(uint64_t bits, NewsWriting::Moment moment, const Subject& subject,
              const std::optional<NewsWriting::Figures>& figures) {
    std::vector<Story> stories;
    for (const Story story : storiesAt(moment))
        if (canTell(story, subject, figures)) stories.push_back(story);
    return stories[(bits >> 16) % stories.size()];  // every moment offers Institution
}

// The paragraph of the day's figures, or of words alone for an untraded market.
std::string marketParagraph(const Subject& subject, Trend trend, uint64_t moreBits,
                            const std::optional<NewsWriting::Figures>& figures) {
    const std::string name = subject.name;
    if (!figures) {
        return "盘面来看，" + name + trendWords(trend, moreBits) + "，成交" + ((moreBits >> 40) & 1 ? "较为活跃" : "略显清淡") +
               "。\n\n";
    }
    const NewsWriting::Figures& f = *figures;
    const auto price = [&](int64_t units) { return NewsWriting::priceText(units, f.dot) + subject.unit; };
    return "盘面来看，" + name + "主力合约" + f.code + "开盘报" + price(f.open) + "，盘中最高" + price(f.high) + "，最低" +
           price(f.low) + "，" + (f.closed ? "收盘报" : "最新报") + price(f.last) + "，较前一交易日收盘价" +
           price(f.previousClose) + changeText(f, "上涨", "下跌", "持平") + "。" + (f.closed ? "全天成交" : "成交") +
           std::to_string(f.volume) + "手，持仓" + (f.interestChange >= 0 ? "增加" : "减少") +
           std::to_string(std::llabs(f.interestChange)) + "手。\n\n";
}

}  // namespace

std::string NewsWriting::familyOf(int32_t category) { return subjectOf(category).family; }

std::string NewsWriting::priceText(int64_t units, int dot) {
    std::string digits = std::to_string(std::llabs(units));
    if (dot > 0) {
        if (digits.size() <= static_cast<std::size_t>(dot)) digits.insert(0, static_cast<std::size_t>(dot) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(dot), ".");
    }
    return units < 0 ? "-" + digits : digits;
}

int64_t NewsWriting::changeHundredths(int64_t previous, int64_t now) {
    if (previous <= 0) return 0;
    const int64_t scaled = (now - previous) * 10000;
    const int64_t half = previous / 2;
    return scaled >= 0 ? (scaled + half) / previous : -((-scaled + half) / previous);
}

std::string NewsWriting::headline(int32_t category, uint64_t bits, Moment moment, const std::optional<Figures>& figures) {
    const Subject& subject = subjectOf(category);
    const std::string name = subject.name;
    const uint64_t words = bits >> 20;
    const Trend trend = trendOf(bits, figures);
    switch (storyOf(bits, moment, subject, figures)) {
    case Story::Close:
        return name + changeText(*figures, "收涨", "收跌", "收平") + "，报" + priceText(figures->last, figures->dot) + subject.unit;
    case Story::Morning: return "早盘提示：" + name + trendWords(trend, words) + "，" + pick(reasonsOf(subject), words >> 4);
    case Story::Institution:
        return "机构观点：" + name + "短期或" + pick(kOutlooks, words) + "，关注" +
               (figures ? priceText(figures->last, figures->dot) + "一线" : std::string(subject.driver) + "变化");
    case Story::Stocks: {
        const int64_t tenThousandTonTenths = 1 + static_cast<int64_t>(words % 90);
        return name + "库存周报：社会库存" + ((bits >> 1) & 1 ? "减少" : "增加") + std::to_string(tenThousandTonTenths / 10) +
               "." + std::to_string(tenThousandTonTenths % 10) + "万吨";
    }
    case Story::Review: return "收盘点评：" + name + trendWords(trend, words) + "，" + subject.driver + "仍是焦点";
    case Story::Positions: {
        const int64_t lots = 1000 + static_cast<int64_t>(words % 9000);
        return name + "持仓日报：前二十名多头" + ((bits >> 1) & 1 ? "增持" : "减持") + std::to_string(lots) + "手";
    }
    case Story::Noon: return "午间快讯：" + name + "半日" + changeText(*figures, "上涨", "下跌", "持平") + "，" + pick(reasonsOf(subject), words);
    case Story::Night: return name + "夜盘" + trendWords(trend, words) + "，市场聚焦" + subject.driver;
    case Story::Basis: return name + "基差走" + ((bits >> 1) & 1 ? "强" : "弱") + "，" + pick(reasonsOf(subject), words);
    }
    return name;
}

std::string NewsWriting::article(int32_t category, uint64_t bits, Moment moment, uint64_t moreBits,
                                 const std::string& dateText, const std::optional<Figures>& figures) {
    const Subject& subject = subjectOf(category);
    const Trend trend = trendOf(bits, figures);
    const std::string name = subject.name;

    std::string text = "【" + dateText + "】" + headline(category, bits, moment, figures) + "。\n\n";
    text += marketParagraph(subject, trend, moreBits, figures);
    text += "消息面上，" + std::string(subject.driver) + "依旧是市场关注的焦点，" + pick(reasonsOf(subject), moreBits >> 44) + "，对价格形成" +
            (trend == Trend::Up ? "支撑" : trend == Trend::Down ? "压制" : "扰动") + "。\n\n";
    text += "分析人士认为，短期内" + name + "或" + pick(kOutlooks, moreBits >> 48);
    if (figures) {
        const auto price = [&](int64_t units) { return priceText(units, figures->dot) + subject.unit; };
        text += "，上方关注" + price(figures->high) + "附近压力，下方关注" + price(figures->low) + "一线支撑";
    }
    text += "。操作上，建议投资者" + std::string(pick(kAdvice, moreBits >> 52)) + "。\n\n";
    text += "（本文由本地模拟行情生成，仅供演示，不构成投资建议。）\n";
    return text;
}

}  // namespace nuvela
