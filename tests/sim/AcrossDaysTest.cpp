// The sample market across trading days, for every class of product it serves: a night
// session to 02:30, to 01:00, to 23:00, a day-only commodity, an index and a bond future
// (to 15:15), a stock. Which trading day a moment belongs to and whether the product
// trades then; what a fast market clock shows from a Friday evening to Monday morning; and
// where a simulator started with every market closed begins.
#include "SimTestSupport.h"
#include "sim/ClosedMarketReplay.h"
#include "sim/HistoryBuilder.h"
#include "sim/SimMarket.h"
#include "sim/TradingCalendar.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace nuvela {
namespace {

using simtest::dayOf;
using simtest::product;
using simtest::testHash;
using simtest::wireMs;

struct Pick {
    int32_t type;
    const char* alias;
};
// One product of each class, in the column order of the table below.
const Pick kClasses[] = {{0, "au2504"}, {0, "cu2503"}, {0, "rb2505"}, {0, "AP505"},
                         {0, "IF2503"}, {0, "T2503"},  {1, "600519"}};

int64_t seconds(const char* text) { return wireMs(text) / 1000; }

// Trading days by letter: F Friday 2026-12-11, M Monday 2026-12-14, T Tuesday 2026-12-15.
int64_t dayOfLetter(char letter) {
    switch (letter) {
    case 'F': return dayOf("2026-12-11");
    case 'M': return dayOf("2026-12-14");
    case 'T': return dayOf("2026-12-15");
    default: return -1;
    }
}

TEST(AcrossDaysTest, TradingDayAndSessionOfEachProductClassAtEachMoment) {
    struct Case {
        const char* at;
        const char* days;  // per class: the trading day
        const char* open;  // per class: o trading, - closed
    };
    //                                       au cu rb AP IF T  stock
    const Case cases[] = {
        {"2026-12-11 14:59:59", "FFFFFFF", "ooooooo"},  // Friday afternoon
        {"2026-12-11 15:00:00", "FFFFFFF", "-----o-"},  // the bond trades to 15:15
        {"2026-12-11 15:15:00", "FFFFFFF", "-------"},
        {"2026-12-11 20:59:59", "FFFFFFF", "-------"},
        {"2026-12-11 21:00:00", "MMMFFFF", "ooo----"},  // Friday night opens Monday
        {"2026-12-11 22:59:59", "MMMFFFF", "ooo----"},
        {"2026-12-11 23:00:00", "MMMFFFF", "oo-----"},
        {"2026-12-12 00:59:59", "MMMFFFF", "oo-----"},  // Saturday morning: the night goes on
        {"2026-12-12 01:00:00", "MMMFFFF", "o------"},
        {"2026-12-12 02:29:59", "MMMFFFF", "o------"},
        {"2026-12-12 02:30:00", "MMMFFFF", "-------"},
        {"2026-12-12 21:00:00", "MMMFFFF", "-------"},  // no Saturday night session
        {"2026-12-13 12:00:00", "MMMFFFF", "-------"},  // Sunday
        {"2026-12-14 08:59:59", "MMMFFFF", "-------"},
        {"2026-12-14 09:00:00", "MMMMFFF", "oooo---"},  // the commodities' day session
        {"2026-12-14 09:30:00", "MMMMMMM", "ooooooo"},  // index, bond and stock open
        {"2026-12-14 10:20:00", "MMMMMMM", "----ooo"},  // the commodities' break
        {"2026-12-14 12:00:00", "MMMMMMM", "-------"},  // lunch
        {"2026-12-14 21:00:00", "TTTMMMM", "ooo----"},  // Monday night opens Tuesday
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < std::size(kClasses); ++i) {
            const TradingSessions& sessions = product(kClasses[i].type, kClasses[i].alias).sessions;
            SCOPED_TRACE(std::string(kClasses[i].alias) + " at " + c.at);
            EXPECT_EQ(sessions.tradingDayAt(seconds(c.at)), dayOfLetter(c.days[i]));
            EXPECT_EQ(sessions.isOpen(seconds(c.at)), c.open[i] == 'o');
        }
    }
}

// The market clock runs from Friday 20:59:30 to Monday 09:35 in steps of 150 seconds (a
// speed of 600 stepped four times a second). Every product starts its new trading day
// exactly once, with a whole quote: the night sessions at 21:00 on Friday, the others on
// Monday morning. The new day's quote takes Friday's last price as its previous close, its
// totals count from the new day's first deal, and history serves the new day.
TEST(AcrossDaysTest, AFastClockFromFridayEveningToMondayStartsEachProductsNewDayOnce) {
    for (const int32_t type : {0, 1}) {
        std::vector<ProductDefinition> definitions;
        for (const Pick& pick : kClasses) {
            if (pick.type == type) definitions.push_back(product(pick.type, pick.alias));
        }
        const int64_t start = wireMs("2026-12-11 20:59:30");
        SimMarket market(definitions, testHash(), start);
        std::map<int32_t, _tCurrentHQ> last;
        for (const auto& quote : market.quotes()) last[static_cast<int32_t>(quote.CodeIndex)] = quote;
        std::map<int32_t, int64_t> rolledAt;
        const int64_t weekendQuiet = wireMs("2026-12-12 02:30:00");
        const int64_t mondayOpen = wireMs("2026-12-14 09:00:00");
        for (int64_t now = start + 150'000; now <= wireMs("2026-12-14 09:35:00"); now += 150'000) {
            const SimMarket::Step step = market.advanceTo(now);
            if (now > weekendQuiet + 150'000 && now < mondayOpen) {
                EXPECT_TRUE(step.changed.empty()) << "a change on the weekend at step " << now;
            }
            for (const int32_t code : step.newDay) {
                const ProductModel& model = *market.model(code);
                SCOPED_TRACE(model.definition().alias);
                EXPECT_EQ(rolledAt.count(code), 0u) << "a second new day";
                rolledAt[code] = now;
                const HistoryBuilder history(model);
                const int64_t monday = dayOf("2026-12-14");
                EXPECT_EQ(history.runningTradingDay(now), monday);
                const _tCurrentHQ* quote = nullptr;
                for (const auto& changed : step.changed) {
                    if (changed.CodeIndex == code) quote = &changed;
                }
                ASSERT_NE(quote, nullptr);
                EXPECT_EQ(quote->Fore_Close_Price, last[code].Last_Price) << "Friday's last price";
                EXPECT_GE(quote->UpdateTime, model.sessions().dayBegin(monday));
                const auto deals = history.dealsOfDay(monday, now);
                ASSERT_GE(deals.size(), 2u) << "the reference record and the opening deal";
                EXPECT_EQ(deals.front().time, model.sessions().dayBegin(monday));
                EXPECT_EQ(deals.back().acceptVol, quote->Accept_Vol) << "totals restart with the new day";
                const auto bars = history.bars(4, now, history.barCount(4, now) - 1, 1);
                ASSERT_EQ(bars.size(), 1u);
                EXPECT_EQ(bars.front().time, monday * TradingCalendar::kSecondsPerDay);
                EXPECT_EQ(bars.front().acceptVol, quote->Accept_Vol);
                const auto minutes = history.minutesOfDay(monday, now);
                EXPECT_EQ(minutes.front().newPrice, quote->Fore_Close_Price);
            }
            for (const auto& quote : step.changed) last[static_cast<int32_t>(quote.CodeIndex)] = quote;
        }
        for (const auto& definition : definitions) {
            SCOPED_TRACE(definition.alias);
            ASSERT_EQ(rolledAt.count(definition.codeIndex), 1u) << "no new day";
            const int64_t rolled = rolledAt[definition.codeIndex];
            const int64_t expected = definition.sessions.dayBegin(dayOf("2026-12-14")) * 1000;
            EXPECT_GE(rolled, expected);
            EXPECT_LT(rolled, expected + 150'000) << "the step that reached the first session";
        }
    }
}

// Started with every market closed, the simulator plays the latest stretch in which every
// product traded (the afternoon from 13:30) from five minutes in; with a product trading
// it starts at the wall clock.
TEST(AcrossDaysTest, AClosedMarketReplaysTheLatestStretchWhenEveryProductTraded) {
    std::vector<const TradingSessions*> all;
    for (const auto* list : {&simtest::bundleCatalogue().futures(), &simtest::bundleCatalogue().stocks()}) {
        for (const auto& definition : *list) all.push_back(&definition.sessions);
    }
    struct Case {
        const char* now;
        const char* start;  // none: the wall clock
    };
    const Case cases[] = {
        {"2026-12-12 23:13:00", "2026-12-11 13:35:00"},  // Saturday night
        {"2026-12-13 07:13:00", "2026-12-11 13:35:00"},  // Sunday morning
        {"2026-12-14 08:30:00", "2026-12-11 13:35:00"},  // Monday before the open
        {"2026-12-14 16:00:00", "2026-12-14 13:35:00"},  // after the close
        {"2026-12-14 12:10:00", "2026-12-14 10:35:00"},  // lunch: the stretch after the morning break
        {"2026-12-15 03:00:00", "2026-12-14 13:35:00"},  // after the longest night
        {"2026-12-14 10:20:00", nullptr},                // the commodities rest, stocks trade
        {"2026-12-12 02:00:00", nullptr},                // the Saturday tail of Friday's night
        {"2026-12-14 21:30:00", nullptr},
    };
    for (const auto& c : cases) {
        const auto choice = ClosedMarketReplay::choose(all, wireMs(c.now));
        if (!c.start) {
            EXPECT_FALSE(choice.has_value()) << c.now;
            continue;
        }
        ASSERT_TRUE(choice.has_value()) << c.now;
        EXPECT_EQ(choice->startMs, wireMs(c.start)) << c.now;
        EXPECT_EQ(choice->stretchStartMs, wireMs(c.start) - 5 * 60'000) << c.now;
    }
    const auto choice = ClosedMarketReplay::choose(all, wireMs("2026-12-13 07:13:00"));
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(ClosedMarketReplay::describe(*choice, wireMs("2026-12-13 07:13:00")),
              "market closed at 2026-12-13 07:13: replaying the session of 2026-12-11 from 13:35 (exchange time)");
    EXPECT_FALSE(ClosedMarketReplay::choose({}, wireMs("2026-12-13 07:13:00")).has_value()) << "nothing to replay";
}

}  // namespace
}  // namespace nuvela
