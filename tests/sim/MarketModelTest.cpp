// The moving sample market: quotes stay self-consistent at every moment, nothing trades
// outside the sessions, the path depends on the seed alone (not on how it is stepped),
// one trading day hands its close and open interest to the next, and however fast the
// clock runs, every deal is pushed on its own.
#include "SimTestSupport.h"
#include "sim/DayReplay.h"
#include "sim/HistoryBuilder.h"
#include "sim/ProductFeed.h"
#include "sim/QuoteDiff.h"
#include "sim/SimMarket.h"
#include "sim/TradingCalendar.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace nuvela {
namespace {

using simtest::dayOf;
using simtest::product;
using simtest::testHash;
using simtest::wireMs;

// Names one product for the tests below: the type is 0 for a future and 1 for a stock, as the
// other cases in these tests use it, and the alias is looked up with it through product().
struct ModelPick {
    int32_t type;
    const char* alias;
};
// A busy night contract, a precious metal to 02:30, an index, a bond, a thin contract,
// stocks with five and ten levels.
const ModelPick kPicks[] = {{0, "rb2505"}, {0, "au2504"}, {0, "IF2503"}, {0, "T2503"},
                       {0, "wr2505"}, {1, "600519"}, {1, "601318"}};

// Checks one quote on its own, without knowing what came before. It needs a product that has
// traded: with no volume it stops at once, since the price checks would mean nothing. Prices are
// whole numbers in the unit of the tick, so the remainder checks are exact.
void expectConsistent(const ProductDefinition& definition, const _tCurrentHQ& quote, const std::string& where) {
    SCOPED_TRACE(definition.alias + " at " + where);
    // An ASSERT here leaves only this function, not the test that called it, so the caller has to
    // ask HasFailure() itself.
    ASSERT_GT(quote.Accept_Vol, 0);
    EXPECT_LE(quote.Low_Price, quote.Last_Price);
    EXPECT_LE(quote.Last_Price, quote.High_Price);
    EXPECT_LE(quote.Low_Price, quote.Open_Price);
    EXPECT_LE(quote.Open_Price, quote.High_Price);
    EXPECT_GT(quote.Low_Price, 0);
    EXPECT_EQ(quote.Last_Price % definition.tick, 0);
    EXPECT_EQ(quote.High_Price % definition.tick, 0);
    EXPECT_EQ(quote.Fore_Close_Price % definition.tick, 0);
    EXPECT_GT(quote.Fore_Close_Price, 0);
    EXPECT_LE(quote.Low_Price, quote.Account_Price);  // the day's average lies within its range
    EXPECT_LE(quote.Account_Price, quote.High_Price);
    EXPECT_LT(quote.bspv[1].buyPrice, quote.bspv[1].sellPrice);
    // The last deal was struck at the best bid or the best ask, never between the two or deeper in
    // the book.
    EXPECT_TRUE(quote.Last_Price == quote.bspv[1].buyPrice || quote.Last_Price == quote.bspv[1].sellPrice);
    for (int level = 1; level <= 10; ++level) {
        const auto& entry = quote.bspv[level];
        if (level > definition.depthLevels) {
            // Levels the product does not have must hold nothing at all: a stock with five levels
            // has empty entries from 6 to 10.
            EXPECT_EQ(entry, _tCurrentHqBSPV{}) << "level " << level;
            continue;
        }
        EXPECT_GT(entry.buyVol, 0) << "level " << level;
        EXPECT_GT(entry.sellVol, 0) << "level " << level;
        if (level > 1) {
            // The book has no gaps: each level lies exactly one tick further out. With a tick of 1
            // and a best bid of 3500, the bid at level 3 must be 3498. Level 1 has no level to be
            // measured against.
            EXPECT_EQ(entry.buyPrice, quote.bspv[level - 1].buyPrice - definition.tick);
            EXPECT_EQ(entry.sellPrice, quote.bspv[level - 1].sellPrice + definition.tick);
        }
    }
    // Only futures carry open interest; for a stock the field must stay 0.
    if (definition.productType == 0) {
        EXPECT_GT(quote.Hold_Vol, 0);
        EXPECT_GT(quote.LastCloseHold, 0);
    } else {
        EXPECT_EQ(quote.Hold_Vol, 0);
    }
}

TEST(MarketModelTest, QuotesStayConsistentThroughTwoTradingDays) {
    // From Friday's night session to Tuesday's close, in uneven steps.
    const int64_t from = wireMs("2026-12-04 20:30:00");
    // Tuesday 15:30 lies after the day's close and before the 21:00 night session, which would
    // begin a third trading day for some of the picks and break the count of two.
    const int64_t to = wireMs("2026-12-08 15:30:00");
    for (const auto& pick : kPicks) {
        const ProductDefinition& definition = product(pick.type, pick.alias);
        const ProductModel model(definition, testHash());
        ProductFeed feed(model);
        _tCurrentHQ previous;
        bool first = true;
        int days = 0;
        // The step is just under three minutes and no whole number of seconds, so the 1891
        // readings of each product fall at ever different offsets within a minute. The first
        // advance must not report a new day: there is no earlier quote to compare with, and the
        // count would come to 3.
        for (int64_t now = from; now <= to; now += 173'317) {
            const bool newDay = feed.advanceTo(now);
            const _tCurrentHQ& quote = feed.quote();
            expectConsistent(definition, quote, std::to_string(now));
            // Within a trading day volume and high can only rise and the low only fall. At a new
            // day all three start afresh, so that step is compared by its handover instead.
            if (!first && !newDay) {
                EXPECT_GE(quote.Accept_Vol, previous.Accept_Vol);
                EXPECT_GE(quote.High_Price, previous.High_Price);
                EXPECT_LE(quote.Low_Price, previous.Low_Price);
                EXPECT_EQ(quote.Fore_Close_Price, previous.Fore_Close_Price);
            }
            if (newDay) {
                ++days;
                // The reading before a new day is the old day's final one: the hours between a
                // close and the next day's opening are far longer than a step, so at least one
                // reading falls after the last deal. Its last price and open interest must come
                // back as the new day's previous close and previous open interest.
                EXPECT_EQ(quote.Fore_Close_Price, previous.Last_Price) << definition.alias;
                EXPECT_EQ(quote.LastCloseHold, previous.Hold_Vol) << definition.alias;
            }
            previous = quote;
            first = false;
            // Stops at the first bad reading, as the same fault would otherwise be reported again
            // at up to 1890 more steps.
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_EQ(days, 2) << definition.alias;  // Monday and Tuesday began
    }
}

// Puts one feed just after a close and another just before the next opening. If their whole quotes
// are equal, nothing traded, no level of the book moved and no new day began in between.
TEST(MarketModelTest, NothingTradesOutsideTheSessions) {
    struct Case {
        int32_t type;
        const char* alias;
        const char* from;
        const char* to;
    };
    // Each span starts one second after trading stops and ends one second before it resumes.
    const Case cases[] = {
        {0, "AP505", "2026-12-07 11:30:01", "2026-12-07 13:29:59"},  // lunch
        {0, "AP505", "2026-12-07 15:00:01", "2026-12-08 08:59:59"},  // evening and night, no night session
        {0, "rb2505", "2026-12-07 23:00:01", "2026-12-08 08:59:59"},
        {0, "au2504", "2026-12-05 02:30:01", "2026-12-07 08:59:59"},  // the weekend
        {1, "600519", "2026-12-07 11:30:01", "2026-12-07 12:59:59"},
    };
    for (const auto& c : cases) {
        const ProductModel model(product(c.type, c.alias), testHash());
        ProductFeed early(model);
        ProductFeed late(model);
        early.advanceTo(wireMs(c.from));
        late.advanceTo(wireMs(c.to));
        EXPECT_EQ(early.quote(), late.quote()) << c.alias << " " << c.from;
    }
    // And every deal of a day lies inside a window.
    const ProductModel model(product(0, "au2504"), testHash());
    const auto deals = HistoryBuilder(model).dealsOfDay(dayOf("2026-12-07"), DayReplay::kEndOfDay);
    ASSERT_GT(deals.size(), 1000u);
    // Starts at the second deal, so the time of the first one is not checked here.
    for (std::size_t i = 1; i < deals.size(); ++i) {
        ASSERT_TRUE(model.sessions().isOpen(deals[i].time)) << "deal " << i << " at " << deals[i].time;
    }
}

TEST(MarketModelTest, ThePathDependsOnTheSeedAloneNotOnTheSteps) {
    const ProductDefinition& definition = product(0, "rb2505");
    const ProductModel model(definition, testHash());
    // The extra half second puts the target inside a second, so the two paths must also agree
    // between full seconds.
    const int64_t target = wireMs("2026-12-07 10:47:13") + 500;
    ProductFeed stepped(model);
    // The loop stops short of the target, and the advance after it lands exactly there; without
    // that the two feeds would be read at different moments.
    for (int64_t now = wireMs("2026-12-04 20:00:00"); now < target; now += 61'250) stepped.advanceTo(now);
    stepped.advanceTo(target);
    ProductFeed jumped(model);
    jumped.advanceTo(target);
    EXPECT_EQ(stepped.quote(), jumped.quote());

    // A hash built anew from the same seed, so that the equal result cannot come from sharing one
    // model or feed.
    const ProductModel sameSeed(definition, SeededHash(simtest::kSeed));
    ProductFeed again(sameSeed);
    again.advanceTo(target);
    EXPECT_EQ(again.quote(), jumped.quote());

    int differing = 0;
    for (const auto& other : simtest::bundleCatalogue().futures()) {
        const ProductModel a(other, testHash());
        const ProductModel b(other, SeededHash(simtest::kSeed + 1));
        if (a.closeOfDay(dayOf("2026-12-07")) != b.closeOfDay(dayOf("2026-12-07"))) ++differing;
    }
    // Closes are whole ticks, so two seeds can meet on the same one by chance. More than 80 % must
    // differ, not all: of 50 futures, at least 41.
    EXPECT_GT(differing, static_cast<int>(simtest::bundleCatalogue().futures().size()) * 8 / 10);
}

TEST(MarketModelTest, PricesWanderAroundTheReferenceAndVolumesLookReal) {
    for (const auto& pick : kPicks) {
        const ProductDefinition& definition = product(pick.type, pick.alias);
        const ProductModel model(definition, testHash());
        int64_t day = dayOf("2026-12-07");
        // Walks back over 400 trading days, the given one included, to show that the price does
        // not drift away from its reference however far back it is asked for.
        for (int i = 0; i < 400; ++i, day = TradingCalendar::previousTradingDay(day)) {
            const int64_t close = model.closeOfDay(day);
            ASSERT_GT(close, definition.referencePrice / 2) << definition.alias;
            ASSERT_LT(close, definition.referencePrice * 2) << definition.alias;
        }
        DayReplay replay(model, dayOf("2026-12-07"));
        replay.playUntil(DayReplay::kEndOfDay);
        EXPECT_GT(replay.state().volume, definition.dailyVolume / 4) << definition.alias;
        EXPECT_LT(replay.state().volume, definition.dailyVolume * 4) << definition.alias;
        // The close can be had in two ways, straight from the model or by playing all deals of the
        // day. Both must give the same price, or the next day would start from a previous close
        // that the deals never reached.
        EXPECT_EQ(replay.state().last, model.closeOfDay(dayOf("2026-12-07"))) << definition.alias;
    }
}

TEST(MarketModelTest, BusyContractsChangeSeveralTimesASecond) {
    const ProductModel model(product(0, "rb2505"), testHash());
    ProductFeed feed(model);
    const int64_t start = wireMs("2026-12-07 10:00:00");
    feed.advanceTo(start);
    int changes = 0;
    int deals = 0;
    for (int64_t now = start + 250; now <= start + 60'000; now += 250) {
        // A copy, because the feed moves on before the two quotes are compared.
        const _tCurrentHQ before = feed.quote();
        feed.advanceTo(now);
        if (!QuoteDiff::changes(before, feed.quote()).empty()) ++changes;
        // Counts the quarter seconds in which volume rose, not the deals themselves: three deals
        // within one step count once.
        if (feed.quote().Accept_Vol != before.Accept_Vol) ++deals;
    }
    EXPECT_GE(changes, 180);  // of 240 quarter seconds
    EXPECT_GE(deals, 60);
}

TEST(MarketModelTest, PushedChangesRebuildTheNextQuote) {
    SimMarket market(simtest::bundleCatalogue().futures(), testHash(), wireMs("2026-12-07 09:59:58"));
    std::map<int32_t, TCurrentHQ> applied;
    // The client's side starts from the full quotes at 09:59:58; from then on it learns of changes
    // through the pushes alone.
    for (const auto& quote : market.quotes()) applied.emplace(static_cast<int32_t>(quote.CodeIndex), TCurrentHQ(quote));
    int pushed = 0;
    for (int64_t now = wireMs("2026-12-07 10:00:00"); now < wireMs("2026-12-07 10:00:10"); now += 250) {
        const auto step = market.advanceTo(now);
        EXPECT_TRUE(step.newDay.empty());
        for (const auto& push : step.pushes) {
            // The update time is in seconds, and its remainder within a day is split into the
            // clock fields: 36005 gives 10, 0 and 5, for 10:00:05.
            const int64_t ofDay = push.updateTime % 86400;
            for (const auto& change : push.changes) {
                applied[change._codeIndex()].resetTCurrentHQByHQType(change._hqType(), change.widenedValue(),
                                                                     int32_t(ofDay / 3600), int32_t(ofDay / 60 % 60),
                                                                     int32_t(ofDay % 60));
                ++pushed;
            }
        }
        for (const auto& quote : step.changed) {
            // Checked once all pushes of the step are applied, since a single push may hold only
            // part of the way to the final quote.
            ASSERT_EQ(applied[static_cast<int32_t>(quote.CodeIndex)]._currentHQ(), quote);
        }
    }
    EXPECT_GT(pushed, 1000);
}

TEST(MarketModelTest, ANewTradingDayIsReportedWhole) {
    SimMarket market(simtest::bundleCatalogue().futures(), testHash(), wireMs("2026-12-07 20:59:00"));
    const auto step = market.advanceTo(wireMs("2026-12-07 21:00:01"));
    std::set<int32_t> rolled(step.newDay.begin(), step.newDay.end());
    EXPECT_TRUE(rolled.count(product(0, "rb2505").codeIndex));   // night session
    EXPECT_FALSE(rolled.count(product(0, "AP505").codeIndex));   // opens at 09:00
    for (const auto& push : step.pushes) {
        // A product that began a new day is named in newDay and must have no single changes beside
        // it in the same step.
        for (const auto& change : push.changes) EXPECT_FALSE(rolled.count(change._codeIndex()));
    }
}

// A fast clock (150 market seconds a step, as --speed 600 makes) still pushes every deal
// on its own. A client that applies the pushes in order and makes a deal of each push that
// raised a product's volume lists, for every product, exactly the deals the day's history
// lists for those steps: in a session, across a break, across midnight in a night session.
// The pushes of all products go out in time order, and no push holds two changes of one
// field of a product (which would merge two deals into one).
TEST(MarketModelTest, AFastClockPushesEveryDealOnItsOwnInTimeOrder) {
    struct Case {
        int32_t type;
        const char* from;
        int steps;
    };
    // At 150 seconds a step, the first case reads 10:13:30 and then 10:16:00, so its second step
    // spans the start of the break. The second case reads 23:58:30 and then 00:01:00, so its
    // second step spans midnight.
    const Case cases[] = {
        {0, "2026-12-07 10:11:00", 4},  // into the commodities' 10:15 break
        {0, "2026-12-07 23:56:00", 3},  // past midnight, where the night sessions to 01:00 and 02:30 go on
        {1, "2026-12-07 09:31:00", 3},  // the stocks' busy first minutes
    };
    constexpr int64_t kStepMs = 150'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const auto& definitions = c.type == 0 ? simtest::bundleCatalogue().futures() : simtest::bundleCatalogue().stocks();
        const int64_t start = wireMs(c.from);
        SimMarket market(definitions, testHash(), start);
        std::map<int32_t, TCurrentHQ> applied;
        std::map<int32_t, std::vector<std::string>> clientDeals;
        for (const auto& quote : market.quotes()) applied.emplace(static_cast<int32_t>(quote.CodeIndex), TCurrentHQ(quote));
        // Volume runs up over the day, so the volume at the start later tells the deals of these
        // steps from the earlier ones of the same day.
        std::map<int32_t, int64_t> volumeAtStart;
        for (const auto& [code, quote] : applied) volumeAtStart[code] = quote._currentHQ().Accept_Vol;

        int64_t lastTime = 0;
        int sharedSeconds = 0;  // pushes of the same second as the one before (several deals a second)
        const int64_t end = start + c.steps * kStepMs;
        for (int64_t now = start + kStepMs; now <= end; now += kStepMs) {
            const SimMarket::Step step = market.advanceTo(now);
            // A new day would start volume again from zero and make the comparison with the volume
            // at the start meaningless.
            ASSERT_TRUE(step.newDay.empty());
            for (const SimMarket::Push& push : step.pushes) {
                ASSERT_GE(push.updateTime, lastTime) << "a push older than the one before";
                // The time carries over from one step to the next, so order is checked across
                // steps too. Equal seconds are allowed, and pushes of different products count as
                // sharing one.
                sharedSeconds += push.updateTime == lastTime ? 1 : 0;
                lastTime = push.updateTime;
                const int64_t ofDay = push.updateTime % TradingCalendar::kSecondsPerDay;
                std::map<int32_t, int64_t> volumeBefore;
                std::set<std::pair<int32_t, int32_t>> fields;
                for (const TSingleHQV3& change : push.changes) {
                    const int32_t code = change._codeIndex();
                    EXPECT_TRUE(fields.insert({code, change._hqType()}).second)
                        << "field " << change._hqType() << " of " << code << " twice in one push";
                    // Has to come before the change is applied. emplace keeps the first value, so
                    // a product with several changes in one push keeps its volume from before the
                    // push: if it goes from 1200 to 1203, 1200 stays.
                    volumeBefore.emplace(code, applied[code]._currentHQ().Accept_Vol);
                    applied[code].resetTCurrentHQByHQType(change._hqType(), change.widenedValue(), int32_t(ofDay / 3600),
                                                          int32_t(ofDay / 60 % 60), int32_t(ofDay % 60));
                }
                // Deals are made only after the whole push is applied, because the fields of one
                // deal arrive as separate changes. A push that leaves the volume as it was, such
                // as a move of the book, makes no deal.
                for (const auto& [code, before] : volumeBefore) {
                    if (applied[code]._currentHQ().Accept_Vol <= before) continue;
                    _tAcceptDailyHQ deal = simtest::dealOfQuote(applied[code]._currentHQ());
                    deal.time = push.updateTime;  // the date as the client's clock gives it, past midnight too
                    clientDeals[code].push_back(simtest::describeDeal(deal));
                }
            }
            for (const auto& quote : step.changed) {
                // Asks QuoteDiff rather than comparing whole quotes, so only differences that it
                // would report as changes count.
                EXPECT_TRUE(QuoteDiff::changes(applied[static_cast<int32_t>(quote.CodeIndex)]._currentHQ(), quote).empty())
                    << "the pushes of " << quote.CodeIndex << " do not end at its quote";
            }
        }
        EXPECT_GT(sharedSeconds, 0) << "no second with several pushes";

        std::size_t deals = 0;
        for (const auto& definition : definitions) {
            const ProductModel& model = *market.model(definition.codeIndex);
            const HistoryBuilder history(model);
            std::vector<std::string> listed;
            for (const auto& record : history.dealsOfDay(history.runningTradingDay(end), end)) {
                // The volume in a record is the day's running total. With 5000 at the start, a
                // record of 5000 was already in the first quote and is left out, and one of 5004
                // is listed.
                if (record.acceptVol > volumeAtStart[definition.codeIndex]) listed.push_back(simtest::describeDeal(record));
            }
            // Compares content and order. A product without deals gets an empty list here, which
            // must match an equally empty history.
            EXPECT_EQ(clientDeals[definition.codeIndex], listed) << definition.alias;
            deals += listed.size();
        }
        EXPECT_GT(deals, 1000u);
    }
}

}  // namespace
}  // namespace nuvela
