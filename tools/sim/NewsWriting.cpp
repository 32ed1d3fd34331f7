#include "sim/NewsWriting.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace nuvela {

namespace {

struct Subject {
    const char* name;  // as a headline names it
    int64_t price;     // a typical price, in the unit
    int decimals;      // of the price
    const char* unit;
    const char* driver;  // what moves it
};

// By category code: the top tabs 0 to 5, then their sub-tabs 6 to 24.
const Subject& subjectOf(int32_t category) {
    static const auto* subjects = new std::vector<Subject>{
        {"南华商品指数", 2480, 0, "点", "宏观预期"},       {"沪铜", 75200, 0, "元/吨", "美元指数"},
        {"豆粕", 3120, 0, "元/吨", "美豆走势"},             {"原油", 536, 1, "元/桶", "地缘局势"},
        {"沪深300股指期货", 3920, 1, "点", "北向资金"},     {"长江现货铜", 75650, 0, "元/吨", "下游采购"},
        {"沪铝", 19480, 0, "元/吨", "电解铝产能"},          {"玉米", 2310, 0, "元/吨", "新粮上市"},
        {"甲醇", 2520, 0, "元/吨", "装置检修"},             {"沪铜", 75200, 0, "元/吨", "冶炼加工费"},
        {"沪铝", 19480, 0, "元/吨", "氧化铝价格"},          {"沪锌", 23550, 0, "元/吨", "矿山复产"},
        {"LME三个月铜", 9620, 0, "美元/吨", "LME库存"},     {"COMEX黄金", 2052, 1, "美元/盎司", "美联储议息"},
        {"沪金", 4815, 1, "元/克", "避险需求"},             {"螺纹钢", 3710, 0, "元/吨", "地产开工"},
        {"豆一", 4620, 0, "元/吨", "国产大豆收购"},         {"玉米淀粉", 2680, 0, "元/吨", "深加工利润"},
        {"郑棉", 15480, 0, "元/吨", "纺企订单"},            {"郑糖", 6320, 0, "元/吨", "压榨进度"},
        {"CBOT大豆", 1254, 1, "美分/蒲式耳", "南美天气"},   {"PTA", 5830, 0, "元/吨", "聚酯开工"},
        {"燃料油", 3190, 0, "元/吨", "船燃需求"},           {"天然橡胶", 14560, 0, "元/吨", "产区天气"},
        {"NYMEX原油", 781, 1, "美元/桶", "OPEC+减产"},
    };
    const auto index = static_cast<std::size_t>(category);
    return index < subjects->size() ? (*subjects)[index] : subjects->front();
}

const std::vector<const char*> kRises = {"小幅走高", "震荡上行", "低开高走", "大幅拉升", "稳步回升"};
const std::vector<const char*> kFalls = {"震荡回落", "承压下行", "高开低走", "冲高回落", "弱势整理"};
const std::vector<const char*> kReasons = {"资金持续流入", "市场观望情绪浓厚", "库存数据超预期", "下游需求回暖",
                                           "宏观情绪偏暖", "进口到港增加", "供应担忧升温", "成本支撑增强"};
const std::vector<const char*> kOutlooks = {"维持区间震荡", "延续反弹", "震荡偏弱", "寻求支撑", "挑战前高"};
const std::vector<const char*> kAdvice = {"逢低轻仓试多", "观望为主", "区间内高抛低吸", "等待回调后介入",
                                          "关注区间上沿压力", "控制仓位、设好止损"};

const char* pick(const std::vector<const char*>& list, uint64_t bits) { return list[bits % list.size()]; }

std::string priceText(int64_t value, int decimals) {
    char text[48];
    if (decimals == 0) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    } else {
        std::snprintf(text, sizeof text, "%lld.%lld", static_cast<long long>(value / 10),
                      static_cast<long long>(value % 10));
    }
    return text;
}

std::string percentText(int64_t hundredths) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld.%02lld%%", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return text;
}

// The figures a story tells: the day's change and where the price closed.
struct Move {
    bool up;
    int64_t changeHundredths;  // per cent, in hundredths
    int64_t close;             // in the subject's price steps (tenths when it has a decimal)
    int64_t previous;
};

Move moveOf(const Subject& subject, uint64_t bits) {
    Move move;
    move.up = (bits & 1) != 0;
    move.changeHundredths = 5 + static_cast<int64_t>((bits >> 1) % 240);  // 0.05% .. 2.44%
    const int64_t scale = subject.decimals == 0 ? 1 : 10;
    // The level drifts a little from story to story.
    move.previous = subject.price * scale * (1000 + static_cast<int64_t>((bits >> 9) % 81) - 40) / 1000;
    const int64_t delta = move.previous * move.changeHundredths / 10000;
    move.close = move.up ? move.previous + delta : move.previous - delta;
    return move;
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

}  // namespace

std::string NewsWriting::headline(int32_t category, uint64_t bits, Moment moment) {
    const Subject& subject = subjectOf(category);
    const Move move = moveOf(subject, bits);
    const std::string name = subject.name;
    const std::string close = priceText(move.close, subject.decimals);
    const std::string change = percentText(move.changeHundredths);
    const uint64_t words = bits >> 20;
    const std::vector<Story> stories = storiesAt(moment);
    switch (stories[(bits >> 16) % stories.size()]) {
    case Story::Close: return name + (move.up ? "收涨" : "收跌") + change + "，报" + close + subject.unit;
    case Story::Morning: return "早盘提示：" + name + (move.up ? pick(kRises, words) : pick(kFalls, words)) + "，" + pick(kReasons, words >> 4);
    case Story::Institution: return "机构观点：" + name + "短期或" + pick(kOutlooks, words) + "，关注" + close + "一线";
    case Story::Stocks: {
        const int64_t tenThousandTonTenths = 1 + static_cast<int64_t>(words % 90);
        return name + "库存周报：社会库存" + (move.up ? "减少" : "增加") + std::to_string(tenThousandTonTenths / 10) + "." +
               std::to_string(tenThousandTonTenths % 10) + "万吨";
    }
    case Story::Review: return "收盘点评：" + name + (move.up ? pick(kRises, words) : pick(kFalls, words)) + "，" + subject.driver + "仍是焦点";
    case Story::Positions: {
        const int64_t lots = 1000 + static_cast<int64_t>(words % 9000);
        return name + "持仓日报：前二十名多头" + (move.up ? "增持" : "减持") + std::to_string(lots) + "手";
    }
    case Story::Noon: return "午间快讯：" + name + "半日" + (move.up ? "上涨" : "下跌") + change + "，" + pick(kReasons, words);
    case Story::Night: return name + "夜盘" + (move.up ? pick(kRises, words) : pick(kFalls, words)) + "，市场聚焦" + subject.driver;
    case Story::Basis: return name + "基差走" + (move.up ? "强" : "弱") + "，" + pick(kReasons, words);
    }
    return name;
}

std::string NewsWriting::article(int32_t category, uint64_t bits, Moment moment, uint64_t moreBits,
                                 const std::string& dateText) {
    const Subject& subject = subjectOf(category);
    const Move move = moveOf(subject, bits);
    const int64_t swing = move.previous * (30 + static_cast<int64_t>(moreBits % 90)) / 10000;
    // The open lies between the previous close and the close, a little nearer the first.
    const int64_t open = move.previous + (move.close - move.previous) * static_cast<int64_t>((moreBits >> 60) % 5) / 10;
    const int64_t high = std::max(open, move.close) + swing;
    const int64_t low = std::min(open, move.close) - swing / 2;
    const int64_t volume = 80000 + static_cast<int64_t>((moreBits >> 8) % 400000);
    const int64_t interest = 500 + static_cast<int64_t>((moreBits >> 28) % 20000);
    const std::string name = subject.name;
    const auto price = [&subject](int64_t value) { return priceText(value, subject.decimals) + subject.unit; };

    std::string text = "【" + dateText + "】" + headline(category, bits, moment) + "。\n\n";
    text += "盘面来看，" + name + "主力合约开盘报" + price(open) + "，盘中最高" + price(high) + "，最低" +
            price(low) + "，收盘报" + price(move.close) + "，较前一交易日收盘价" + price(move.previous) + (move.up ? "上涨" : "下跌") +
            percentText(move.changeHundredths) + "。全天成交" + std::to_string(volume) + "手，持仓" +
            ((moreBits >> 40) & 1 ? "增加" : "减少") + std::to_string(interest) + "手。\n\n";
    text += "消息面上，" + std::string(subject.driver) + "依旧是市场关注的焦点，" + pick(kReasons, moreBits >> 44) +
            "，对价格形成" + (move.up ? "支撑" : "压制") + "。\n\n";
    text += "分析人士认为，短期内" + name + "或" + pick(kOutlooks, moreBits >> 48) + "，上方关注" + price(high) +
            "附近压力，下方关注" + price(low) + "一线支撑。操作上，建议投资者" + pick(kAdvice, moreBits >> 52) +
            "。\n\n";
    text += "（本文由本地模拟行情生成，仅供演示，不构成投资建议。）\n";
    return text;
}

}  // namespace nuvela
