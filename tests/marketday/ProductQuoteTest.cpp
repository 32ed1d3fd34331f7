// The product's quote as a page reads its events: snapshots and whole quotes, pushes dated by
// the push clock, a snapshot older than the pushes, the trading day of a stock and of a
// night-session future, and the totals a new day starts from. Pushes and snapshot answers
// are real frames parsed by the messages' own parsers.
#include "marketday/ProductQuote.h"

#include "foundation/APUtils.h"

#include "MessageFrames.h"
#include "marketday/WireClock.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "support/WireTimes.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace nuvela {
namespace {

using testing_wire::text;
using testing_wire::wire;
using Windows = std::vector<std::pair<std::string, std::string>>;

// Records and push items under kCode + 1 stand for another product, so a case can show that they
// are passed over.
constexpr int32_t kCode = 77;
const Windows kStock{{"09:30", "11:30"}, {"13:00", "15:00"}};
// The night window comes first because it opens the trading day: Friday 21:00 already belongs to
// Monday. It also runs past midnight, from 21:00 to 02:30.
const Windows kNight{{"21:00", "02:30"}, {"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};

// 2026-12-14 is a Monday.
_tCurrentHQ quoteAt(int64_t time, int64_t volume, int64_t price, int32_t code = kCode) {
    // The fixed figures are there to be told apart later. A case that alters Fore_Close_Price from
    // 1000 can see whether that field was taken, and Hold_Vol 600 shows whether a push that lacks
    // the field left it alone.
    _tCurrentHQ quote;
    quote.CodeIndex = code;
    quote.UpdateTime = time;
    quote.Accept_Vol = volume;
    quote.Accept_Money = volume * price;
    quote.Last_Price = price;
    quote.Fore_Close_Price = 1000;
    quote.LastCloseHold = 500;
    quote.Hold_Vol = 600;
    return quote;
}

// The frame gets an hour, minute and second but no date: 10:00:07 is second 36007 of the day,
// split into 10, 0 and 7. The date in a reading's time therefore has to come from what the product
// already knows.
std::shared_ptr<TQuoteZipHQV3> push(int64_t time, const std::vector<TSingleHQV3>& items) {
    const int32_t second = WireClock::secondOfDay(time);
    return MessageFrames::parsed<TQuoteZipHQV3>(
        QuoteReplyFrames::fieldPush(second / 3600, second / 60 % 60, second % 60, items));
}

// Follows first and then takes the snapshot, whose reading is dropped. A case starting here tests
// what comes after the first quote.
ProductQuote following(const Windows& windows, const _tCurrentHQ& snapshot) {
    ProductQuote product;
    product.follow(1, kCode, SessionLayout(windows));
    product.takeSnapshots({TCurrentHQ(snapshot)});
    return product;
}

TEST(ProductQuote, APushChangesTheQuoteOnlyAfterASnapshotAndOnlyWithItsOwnItems) {
    // The order matters: the same product is pushed to before it has a quote, then given a
    // snapshot, then pushed to again.
    ProductQuote product;
    product.follow(1, kCode, SessionLayout(kStock));
    EXPECT_EQ(product.takePush(*push(wire(2026, 12, 14, 10), {{kCode, QuoteFieldId::kLast, 1010}})).kind,
              ProductQuote::Reading::Kind::None)
        << "nothing to date a push against before a snapshot";
    EXPECT_FALSE(product.hasQuote());

    // The other product's record stands first and has volume 50, so taking the first record
    // instead of matching the code would fail the check for 40.
    ASSERT_TRUE(product.takeSnapshots({TCurrentHQ(quoteAt(wire(2026, 12, 14, 10), 50, 1005, kCode + 1)),
                                       TCurrentHQ(quoteAt(wire(2026, 12, 14, 10), 40, 1004))})
                    .isSnapshot());
    EXPECT_EQ(product.quote()._currentHQ().Accept_Vol, 40) << "the record of the product, not another's";

    // The last item carries the other product's price of 9. If items were applied without looking
    // at their code, it would overwrite 1012.
    const ProductQuote::Reading reading = product.takePush(*push(
        wire(2026, 12, 14, 10, 0, 7),
        {{kCode, QuoteFieldId::kVolume, 46}, {kCode, QuoteFieldId::kLast, 1012}, {kCode + 1, QuoteFieldId::kLast, 9}}));
    ASSERT_TRUE(reading.isPush());
    EXPECT_TRUE(reading.volumeChanged);
    EXPECT_FALSE(reading.newTradingDay);
    EXPECT_EQ(reading.time, wire(2026, 12, 14, 10, 0, 7));
    // A reading carries three views of one push: the quote before it (volume 40), the pushed
    // fields alone, and, through the product, the merged quote (volume 46).
    EXPECT_EQ(reading.before.Accept_Vol, 40);
    EXPECT_EQ(reading.pushed.Last_Price, 1012);
    EXPECT_EQ(reading.pushed.Hold_Vol, 0) << "a field the push did not carry";
    const _tCurrentHQ& quote = product.quote()._currentHQ();
    EXPECT_EQ(quote.Accept_Vol, 46);
    EXPECT_EQ(quote.Last_Price, 1012);
    // Zero in the pushed record means the field was not carried, so merging must leave the
    // snapshot's 600 in place.
    EXPECT_EQ(quote.Hold_Vol, 600);
    EXPECT_EQ(text(quote.UpdateTime), "2026-12-14 10:00:07");

    // A push whose items all belong to another product reads as no push, even though its time is
    // later than the quote's.
    EXPECT_FALSE(product.takePush(*push(wire(2026, 12, 14, 10, 0, 9), {{kCode + 1, QuoteFieldId::kLast, 9}})).isPush());
}

// Time decides first and volume settles a tie. Against a push at 10:00:07 with volume 46, a
// snapshot of that same second is stale at 44 but not at 46, while the next day's volume of 3
// replaces the quote because its time is later.
TEST(ProductQuote, ASnapshotOlderThanThePushesKeepsTheirFiguresAndTakesOnlyTheDaysStart) {
    struct Case {
        const char* name;
        int64_t snapshotTime;
        int64_t snapshotVolume;
        // True when the snapshot's volume and price take the place of the pushed ones; false when
        // the pushed 46 and 1012 must stay.
        bool replaces;
    } cases[] = {
        {"a second before the push", wire(2026, 12, 14, 10, 0, 6), 40, false},
        {"the push's second, less volume", wire(2026, 12, 14, 10, 0, 7), 44, false},
        {"the push's second, the same volume", wire(2026, 12, 14, 10, 0, 7), 46, true},
        {"later", wire(2026, 12, 14, 10, 0, 8), 47, true},
        {"the next trading day", wire(2026, 12, 15, 9, 30, 0), 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductQuote product = following(kStock, quoteAt(wire(2026, 12, 14, 10), 40, 1004));
        ASSERT_TRUE(product.takePush(*push(wire(2026, 12, 14, 10, 0, 7),
                                           {{kCode, QuoteFieldId::kVolume, 46}, {kCode, QuoteFieldId::kLast, 1012}}))
                        .isPush());
        _tCurrentHQ snapshot = quoteAt(c.snapshotTime, c.snapshotVolume, 1004);
        // Differs from the 1000 of the first snapshot, so the check below can tell that even a
        // stale snapshot of the same trading day brought its reference price.
        snapshot.Fore_Close_Price = 1001;
        // Asked before the snapshot is taken, because taking it may change the quote it is
        // compared with.
        EXPECT_EQ(product.isStale(snapshot), !c.replaces);
        product.takeSnapshots({TCurrentHQ(snapshot)});
        const _tCurrentHQ& quote = product.quote()._currentHQ();
        EXPECT_EQ(quote.Fore_Close_Price, 1001) << "the day's reference always comes";
        EXPECT_EQ(quote.Accept_Vol, c.replaces ? c.snapshotVolume : 46);
        EXPECT_EQ(quote.Last_Price, c.replaces ? 1004 : 1012) << "never the price before the push";
    }
}

TEST(ProductQuote, AStocksDayBeginsAtItsFirstWindowNotAtMidnightOrInTheMorningAuction) {
    // Monday's close, then Tuesday: a quote dated before the open names no new day.
    ProductQuote product = following(kStock, quoteAt(wire(2026, 12, 14, 14, 58), 900, 1004));
    // A day number that counts up by one, so monday + 1 below is Tuesday.
    const int64_t monday = WireClock::dayOf(wire(2026, 12, 14));
    EXPECT_EQ(product.tradingDay(), monday);
    EXPECT_FALSE(product.takePush(*push(wire(2026, 12, 14, 15, 0), {{kCode, QuoteFieldId::kVolume, 950}})).newTradingDay);
    EXPECT_FALSE(product.takeSnapshots({TCurrentHQ(quoteAt(wire(2026, 12, 15, 9, 15), 950, 1004))}).newTradingDay)
        << "a quote of the morning auction";
    // The 09:15 snapshot has already moved the quote's date to Tuesday while the trading day is
    // still Monday. The calendar date and the trading day are kept apart until 09:30.
    EXPECT_FALSE(product.takePush(*push(wire(2026, 12, 15, 9, 25), {{kCode, QuoteFieldId::kLast, 1006}})).newTradingDay);
    EXPECT_EQ(product.tradingDay(), monday);
    const ProductQuote::Reading open =
        product.takePush(*push(wire(2026, 12, 15, 9, 30), {{kCode, QuoteFieldId::kVolume, 12}, {kCode, QuoteFieldId::kLast, 1007}}));
    // The window's first minute counts as inside it: 09:30 exactly begins the day, where 09:25 did
    // not.
    EXPECT_TRUE(open.newTradingDay);
    EXPECT_EQ(product.tradingDay(), monday + 1);
    EXPECT_EQ(text(*open.time), "2026-12-15 09:30:00");
}

// Volume and turnover in a push are running totals of the day. Friday's 11000 must be cleared
// before the first push of the night is measured, or a pushed 30 would look like a change of 30 -
// 11000 = -10970.
TEST(ProductQuote, APushThatBeginsANewDayCountsItsTotalsFromNothing) {
    struct Case {
        const char* name;
        std::vector<TSingleHQV3> items;
        // A total the push does not carry stays at zero. With volume 30 and price 1020 the
        // turnover is 0, not 30 * 1020 = 30600; it becomes 30600 when the push says so.
        int64_t volume;  // of the quote after the push
        int64_t money;
    } cases[] = {
        {"a price and no volume", {{kCode, QuoteFieldId::kLast, 1020}}, 0, 0},
        {"volume and price", {{kCode, QuoteFieldId::kVolume, 30}, {kCode, QuoteFieldId::kLast, 1020}}, 30, 0},
        {"volume and turnover", {{kCode, QuoteFieldId::kVolume, 30}, {kCode, QuoteFieldId::kTurnover, 30600}}, 30, 30600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Friday's close; its night opens Monday's trading day.
        ProductQuote product = following(kNight, quoteAt(wire(2026, 12, 11, 15, 0), 11000, 1010));
        const ProductQuote::Reading reading = product.takePush(*push(wire(2026, 12, 11, 21, 0, 1), c.items));
        ASSERT_TRUE(reading.isPush());
        EXPECT_TRUE(reading.newTradingDay);
        EXPECT_EQ(reading.before.Accept_Vol, 0) << "none of Friday's volume is in Monday's day";
        EXPECT_EQ(reading.before.Accept_Money, 0);
        EXPECT_EQ(product.quote()._currentHQ().Accept_Vol, c.volume);
        EXPECT_EQ(product.quote()._currentHQ().Accept_Money, c.money);
        // Friday 21:00:01 counts as Monday the 14th: the trading day skips the weekend though the
        // push is dated Friday.
        EXPECT_EQ(product.tradingDay(), WireClock::dayOf(wire(2026, 12, 14)));
        // The next push of the day is measured against the new day's totals.
        const ProductQuote::Reading next =
            product.takePush(*push(wire(2026, 12, 11, 21, 0, 3), {{kCode, QuoteFieldId::kVolume, 34}}));
        EXPECT_FALSE(next.newTradingDay);
        // The clearing happens once. After a first push of 30 the next one, 34, is measured from
        // 30 and adds 4; after a push without volume it is measured from 0.
        EXPECT_EQ(next.before.Accept_Vol, c.volume);
    }
}

TEST(ProductQuote, RestartForgetsTheQuoteButNeitherTheTradingDayNorTheDateToAskFor) {
    // 20:55 lies before the night window, so the quote still belongs to Friday and each restart
    // below can be checked against a known trading day.
    ProductQuote product = following(kNight, quoteAt(wire(2026, 12, 11, 20, 55), 300, 1010));
    ASSERT_TRUE(product.hasQuote());
    const int64_t friday = WireClock::dayOf(wire(2026, 12, 11));
    ASSERT_EQ(product.tradingDay(), friday);
    // Kept from before the restart. The check after it is a lower bound: the date to ask for may
    // move on but must not fall back.
    const double asked = product.asOf()._value();
    product.restart();
    EXPECT_FALSE(product.hasQuote());
    EXPECT_EQ(product.newestTime(), 0);
    EXPECT_FALSE(product.takePush(*push(wire(2026, 12, 11, 20, 56), {{kCode, QuoteFieldId::kVolume, 310}})).isPush())
        << "nothing to date a push against until the snapshot";
    EXPECT_GE(product.asOf()._value(), asked) << "a page reloaded at the new day still asks for it";
    // The first snapshot after the restart: of the same day it begins nothing, of a later
    // one it begins that day (the page was left before 21:00 and shown again after).
    EXPECT_FALSE(product.takeSnapshots({TCurrentHQ(quoteAt(wire(2026, 12, 11, 20, 58), 320, 1011))}).newTradingDay);
    product.restart();
    // The restart cleared the quote but kept Friday as the trading day, and that is what lets a
    // first snapshot at 21:05 be recognised as beginning Monday's.
    EXPECT_TRUE(product.takeSnapshots({TCurrentHQ(quoteAt(wire(2026, 12, 11, 21, 5), 40, 1012))}).newTradingDay);
    EXPECT_EQ(product.tradingDay(), WireClock::dayOf(wire(2026, 12, 14)));
    // The late answer of a snapshot asked before the night began is no quote of the page
    // now; one of the same day, if older than the pushes seen, still is.
    product.restart();
    // 20:59 is Friday's trading day and the product has reached Monday's, so the record is refused
    // and the product stays without a quote.
    EXPECT_FALSE(product.takeSnapshots({TCurrentHQ(quoteAt(wire(2026, 12, 11, 20, 59), 35, 1012))}).isSnapshot());
    EXPECT_FALSE(product.hasQuote());
    // 21:04 is older than the 21:05 quote seen before the restart, but it is of the same trading
    // day and there is no quote left to be stale against.
    EXPECT_TRUE(product.takeSnapshots({TCurrentHQ(quoteAt(wire(2026, 12, 11, 21, 4), 35, 1012))}).isSnapshot());
    EXPECT_TRUE(product.hasQuote());
    // Another product starts from nothing.
    product.follow(1, kCode + 1, SessionLayout(kStock));
    EXPECT_FALSE(product.hasQuote());
    // Following another code drops the trading day too, which a restart keeps. Otherwise the new
    // product's first snapshot would be judged by the former product's day.
    EXPECT_FALSE(product.tradingDay().has_value());
}

TEST(ProductQuote, AFirstSnapshotOfALaterDayThanTheDayAskedBeginsIt) {
    // A page opened at 21:00:05 while the server's clock still said 20:59:58: it asked for
    // Friday's trading day and its first snapshot names Monday's.
    // The date a page sends, made from a wire time as the page makes it (asOf).
    const auto askedAt = [](int64_t wireTime) {
        TDateTime day;
        day.setNSDate(APUtils::timeIntervalSince1900ToDate(1, static_cast<double>(wireTime), 0));
        return day;
    };
    // Both cases take the same 21:00:05 snapshot, so the date noted as asked is the one thing that
    // can change the answer.
    struct Case {
        const char* name;
        int64_t asked;
        bool begins;
    } cases[] = {
        {"asked before the night opened", wire(2026, 12, 11, 20, 59, 58), true},
        {"asked after it opened", wire(2026, 12, 11, 21, 0, 1), false},
    };
    for (const Case& c : cases) {
        ProductQuote product;
        product.follow(0, kCode, SessionLayout(kNight));
        // Must come before the snapshot. With no quote and no trading day yet, the asked date is
        // what the first snapshot is compared with: 20:59:58 gives Friday, so Monday begins;
        // 21:00:01 already gives Monday.
        product.noteAsked(askedAt(c.asked));
        EXPECT_EQ(product.takeSnapshots({TCurrentHQ(quoteAt(wire(2026, 12, 11, 21, 0, 5), 30, 1020))}).newTradingDay,
                  c.begins)
            << c.name;
        EXPECT_EQ(product.tradingDay(), WireClock::dayOf(wire(2026, 12, 14))) << c.name;
    }
}

TEST(ProductQuote, ASnapshotOfAnEarlierTradingDayIsIgnored) {
    // The whole quote of Monday's trading day came first; Friday's snapshot answer after it.
    ProductQuote product = following(kNight, quoteAt(wire(2026, 12, 11, 21, 0), 30, 1020));
    // A stale snapshot of the same trading day still brings its reference price, but one of an
    // earlier day must bring nothing. The 999 set below would show up if it did.
    _tCurrentHQ friday = quoteAt(wire(2026, 12, 11, 15, 0, 30), 11000, 1010);
    friday.Fore_Close_Price = 999;
    EXPECT_TRUE(product.isStale(friday));
    EXPECT_FALSE(product.takeSnapshots({TCurrentHQ(friday)}).newTradingDay);
    EXPECT_EQ(product.quote()._currentHQ().Accept_Vol, 30);
    EXPECT_EQ(product.quote()._currentHQ().Fore_Close_Price, 1000);
    EXPECT_EQ(product.tradingDay(), WireClock::dayOf(wire(2026, 12, 14)));
}

TEST(ProductQuote, AQuoteWithoutATimeDatesPushesByTheHistorysNewestTime) {
    // Time 0 means the quote has no time of its own. It still counts as a quote, yet gives a push
    // no date until an anchor does.
    _tCurrentHQ untimed = quoteAt(0, 40, 1004);
    ProductQuote product = following(kStock, untimed);
    ASSERT_TRUE(product.hasQuote());
    EXPECT_EQ(product.newestTime(), 0);
    product.anchor(wire(2026, 12, 14, 10, 30));
    const ProductQuote::Reading reading = product.takePush(*push(wire(2026, 12, 14, 10, 30, 4), {{kCode, QuoteFieldId::kVolume, 41}}));
    ASSERT_TRUE(reading.time.has_value());
    EXPECT_EQ(text(*reading.time), "2026-12-14 10:30:04");
    // By now the push has set the clock to 10:30:04, so the earlier anchor of 09:00 must leave it
    // there.
    product.anchor(wire(2026, 12, 14, 9, 0));
    EXPECT_EQ(product.newestTime(), wire(2026, 12, 14, 10, 30, 4)) << "an anchor never moves a clock that runs";
}

TEST(ProductQuote, ReadsTheSnapshotAnswerAndTheWholeQuotePushedAsEvents) {
    // Both events go through take, which tells them apart by the message inside: first the answer
    // to a request, then a whole quote that came unasked. Each reads as a snapshot.
    ProductQuote product;
    product.follow(0, kCode, SessionLayout(kNight));
    auto answer = std::make_shared<TQuoteReqPriceTable>();
    answer->addCode(kCode);
    const auto answered = MessageFrames::receive(
        answer, QuoteReplyFrames::snapshotReply({quoteAt(wire(2026, 12, 11, 14, 0), 500, 1009)}));
    EXPECT_TRUE(product.take(Vesk3Event(answered)).isSnapshot());
    // Friday 21:00: the whole quote of Monday's trading day.
    const auto pushed = MessageFrames::receive(std::make_shared<TQuotePriceTableRes>(),
                                               QuoteReplyFrames::priceTablePush({quoteAt(wire(2026, 12, 11, 21, 0), 0, 1010)}));
    const ProductQuote::Reading reading = product.take(Vesk3Event(pushed));
    EXPECT_TRUE(reading.isSnapshot());
    // The new day follows from the quote's time of 21:00 against the night windows, not from its
    // volume of 0.
    EXPECT_TRUE(reading.newTradingDay);
    EXPECT_EQ(product.tradingDay(), WireClock::dayOf(wire(2026, 12, 14)));
}

}  // namespace
}  // namespace nuvela
