/*
 * Builds repeatable news without storing any: the seed, a day number and an item number decide
 * each story. item() draws a category and a minute, then has figuresAt() replay the main
 * contract's day up to that moment for the title. headlines() runs item() over recent days, while
 * article() parses an id back into its day and number and rebuilds the same item before body()
 * writes the text. The constructor fills the contract map, which later calls only read.
 */
#include "sim/NewsDesk.h"

#include "foundation/APUtils.h"
#include "platform/FloorDivision.h"
#include "sim/MarketClock.h"
#include "sim/ContractSpecTable.h"
#include "sim/DayReplay.h"
#include "sim/TradingCalendar.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace nuvela {

namespace {

constexpr uint64_t kNewsStream = 40;
constexpr int64_t kExchangeOffset = 8 * 3600;

struct Category {
    int32_t code;
    int32_t parent;  // the top tab, or -1 for a top tab itself
    const char* subject;
};

// Position equals code, 0 to 24, and item() draws by position modulo the size, so adding or moving
// rows changes the categories of existing items.
const std::vector<Category>& categories() {
    static const auto* list = new std::vector<Category>{
        {0, -1, "机构"},        {1, -1, "金属"},       {2, -1, "农产品"},    {3, -1, "能源化工"},
        {4, -1, "股指期货"},    {5, -1, "现货市场"},   {6, 0, "有色金属"},   {7, 0, "农产品板块"},
        {8, 0, "能化板块"},     {9, 1, "沪铜"},        {10, 1, "沪铝"},      {11, 1, "沪锌"},
        {12, 1, "LME金属"},     {13, 1, "COMEX黄金"},  {14, 1, "贵金属"},    {15, 1, "黑色金属"},
        {16, 2, "豆类"},        {17, 2, "玉米"},       {18, 2, "郑棉"},      {19, 2, "郑糖"},
        {20, 2, "CBOT谷物"},    {21, 3, "PTA"},        {22, 3, "燃料油"},    {23, 3, "天然橡胶"},
        {24, 3, "NYMEX原油"},
    };
    return *list;
}

std::string dateText(int64_t dayNumber, const char* pattern) {
    const int64_t unix = dayNumber * TradingCalendar::kSecondsPerDay - APUtils::kSecondsFrom1900To1970 - kExchangeOffset;
    return APUtils::stringFromDate(APUtils::Date(std::chrono::seconds(unix)), pattern);
}

// From UTC seconds since 1970 to seconds since 1900 on the exchange's clock; item() applies the
// same two offsets in reverse.
int64_t wireSecondsOf(const NewsItem& item) { return item.unixTime + APUtils::kSecondsFrom1900To1970 + kExchangeOffset; }

// When an item went out, on the exchange's wall clock.
NewsWriting::Moment momentOf(const NewsItem& item, int64_t dayNumber) {
    return {static_cast<int>(floorDiv(wireSecondsOf(item), 60) % (24 * 60)), TradingCalendar::weekday(dayNumber)};
}

}  // namespace

NewsDesk::NewsDesk(const SeededHash& hash, const std::vector<ProductDefinition>& futures) : hash_(hash) {
    // A family's main contract trades the most; the first listed of equals.
    std::map<std::string, const ProductDefinition*> main;
    for (const ProductDefinition& definition : futures) {
        // A reference into the map, null for a new family, so assigning to it stores the choice.
        // With volumes 500, 800, 800 the second contract stays.
        const ProductDefinition*& chosen = main[ContractSpecTable::familyOf(definition.alias)];
        if (!chosen || definition.dailyVolume > chosen->dailyVolume) chosen = &definition;
    }
    for (const auto& category : categories()) {
        const std::string family = NewsWriting::familyOf(category.code);
        const auto found = main.find(family);
        // Categories can share a family (1 and 9 are both cu); try_emplace then keeps the first
        // model. A family with no listed contract gets no entry, and figuresAt() returns none.
        if (!family.empty() && found != main.end()) mainContracts_.try_emplace(family, *found->second, hash_);
    }
}

std::optional<NewsWriting::Figures> NewsDesk::figuresAt(int32_t category, int64_t wireSeconds) const {
    const auto found = mainContracts_.find(NewsWriting::familyOf(category));
    if (found == mainContracts_.end()) return std::nullopt;
    const ProductModel& model = found->second;
    const TradingSessions& sessions = model.sessions();
    int64_t day = sessions.tradingDayAt(wireSeconds);
    auto replay = std::make_unique<DayReplay>(model, day);
    replay->playUntil(wireSeconds * 1000);
    // Before its first deal the running day has no trade to quote, so the previous trading day is
    // played to its end. `day` moves with it, because the closed flag below must be tested against
    // the day quoted.
    if (replay->state().dealCount == 0) {
        day = TradingCalendar::previousTradingDay(day);
        replay = std::make_unique<DayReplay>(model, day);
        replay->playUntil(DayReplay::kEndOfDay);
    }
    const DayState& state = replay->state();
    NewsWriting::Figures figures;
    figures.code = model.definition().alias;
    figures.dot = model.definition().dot;
    figures.previousClose = state.previousClose;
    figures.open = state.open;
    figures.high = state.high;
    figures.low = state.low;
    figures.last = state.last;
    figures.volume = state.volume;
    figures.interestChange = state.openInterest - state.previousOpenInterest;
    figures.closed = wireSeconds >= sessions.dayEnd(day);
    figures.nightSession = sessions.hasNightSession();
    return figures;
}

bool NewsDesk::belongsTo(int32_t itemCategory, int32_t asked) {
    if (itemCategory == asked) return true;
    for (const auto& category : categories()) {
        if (category.code == itemCategory) return category.parent == asked;
    }
    return false;
}

NewsItem NewsDesk::item(int64_t dayNumber, int number) const {
    // The remainder picks the category, the bits from 8 up the minute, and headline() gets the
    // whole value. body() must hash the same three numbers, or the article's headline would differ
    // from the title.
    const uint64_t bits = hash_.bits({kNewsStream, static_cast<uint64_t>(dayNumber), static_cast<uint64_t>(number)});
    const auto& all = categories();
    const Category& category = all[bits % all.size()];
    NewsItem item;
    item.category = category.code;
    // Spread over the day from 07:30 to 22:00, in order.
    constexpr int64_t kDayMinutes = 14 * 60 + 30;
    // Slots start at least 24 minutes apart (870 / 36, rounded down) and the drawn extra is 0 to
    // 23, so items stay in order: item 1 falls between 07:54 and 08:17. headlines() relies on this
    // when it stops at the first future item.
    const int64_t minute = 7 * 60 + 30 + number * kDayMinutes / kItemsPerDay +
                           static_cast<int64_t>((bits >> 8) % (kDayMinutes / kItemsPerDay));
    item.unixTime = dayNumber * TradingCalendar::kSecondsPerDay + minute * 60 - APUtils::kSecondsFrom1900To1970 - kExchangeOffset;
    // Needs unixTime set first: the moment and the figures are both worked out from it.
    item.title = NewsWriting::headline(category.code, bits, momentOf(item, dayNumber), figuresAt(category.code, wireSecondsOf(item)));
    char id[16];
    std::snprintf(id, sizeof id, "-%02d", number);
    item.articleId = dateText(dayNumber, "yyyyMMdd") + id;
    return item;
}

std::vector<NewsItem> NewsDesk::headlines(int64_t nowMs, std::optional<int32_t> category) const {
    std::vector<NewsItem> list;
    const int64_t nowUnix = MarketClock::unixSeconds(nowMs);
    const int64_t today = TradingCalendar::dayNumber(floorDiv(nowMs, 1000));
    // Counts calendar days: with today at 100 the window is 81 to 100, and non-trading days are
    // skipped without being replaced.
    for (int64_t day = today - kDays + 1; day <= today; ++day) {
        if (!TradingCalendar::isTradingDay(day)) continue;
        for (int number = 0; number < kItemsPerDay; ++number) {
            NewsItem entry = item(day, number);
            if (entry.unixTime > nowUnix) break;
            if (!category || belongsTo(entry.category, *category)) list.push_back(std::move(entry));
        }
    }
    return list;
}

std::optional<std::string> NewsDesk::article(const std::string& articleId) const {
    // "yyyyMMdd-NN"
    if (articleId.size() != 11 || articleId[8] != '-') return std::nullopt;
    // Noon keeps the parsed moment well away from midnight, where the day number changes.
    const auto date = APUtils::dateFromString(articleId.substr(0, 8) + " 12:00:00", "yyyyMMdd HH:mm:ss");
    if (!date) return std::nullopt;
    const int number = (articleId[9] - '0') * 10 + (articleId[10] - '0');
    // The range test alone is not enough: "1/" works out as 9, so both characters must be digits
    // too.
    if (articleId[9] < '0' || articleId[9] > '9' || articleId[10] < '0' || articleId[10] > '9' || number >= kItemsPerDay)
        return std::nullopt;
    const int64_t unix = std::chrono::duration_cast<std::chrono::seconds>(date->time_since_epoch()).count();
    const int64_t dayNumber = TradingCalendar::dayNumber(unix + APUtils::kSecondsFrom1900To1970 + kExchangeOffset);
    if (!TradingCalendar::isTradingDay(dayNumber)) return std::nullopt;
    const NewsItem entry = item(dayNumber, number);
    return body(entry, dayNumber, number);
}

std::string NewsDesk::body(const NewsItem& item, int64_t dayNumber, int number) const {
    const uint64_t bits = hash_.bits({kNewsStream, static_cast<uint64_t>(dayNumber), static_cast<uint64_t>(number)});
    // A second stream varies the paragraphs, while `bits` and figures taken again at the item's
    // own time reproduce the title.
    const uint64_t moreBits = hash_.bits({kNewsStream + 1, static_cast<uint64_t>(dayNumber), static_cast<uint64_t>(number)});
    return NewsWriting::article(item.category, bits, momentOf(item, dayNumber), moreBits,
                               dateText(dayNumber, "yyyy年MM月dd日"), figuresAt(item.category, wireSecondsOf(item)));
}

}  // namespace nuvela
