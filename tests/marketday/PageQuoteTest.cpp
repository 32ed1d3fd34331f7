// One quote for a page and its parts: the page takes each event once and its parts read what
// that did, a part on a page leaves following the product to the page, and a part on its
// own keeps a quote of its own. Events are real frames parsed by the messages' own parsers.
#include "marketday/PageQuote.h"

#include "MessageFrames.h"
#include "marketday/WireClock.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "support/WireTimes.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nuvela {
namespace {

using testing_wire::text;
using testing_wire::wire;

constexpr int32_t kCode = 77;
const std::vector<std::pair<std::string, std::string>> kStock{{"09:30", "11:30"}, {"13:00", "15:00"}};

_tCurrentHQ quoteAt(int64_t time, int64_t volume, int64_t price) {
    _tCurrentHQ quote;
    quote.CodeIndex = kCode;
    quote.UpdateTime = time;
    quote.Accept_Vol = volume;
    quote.Last_Price = price;
    quote.Fore_Close_Price = 1000;
    return quote;
}

std::shared_ptr<const Vesk3Event> snapshotEvent(const _tCurrentHQ& quote) {
    auto asked = std::make_shared<TQuoteReqPriceTable>();
    asked->addCode(kCode);
    return std::make_shared<const Vesk3Event>(MessageFrames::receive(asked, QuoteReplyFrames::snapshotReply({quote})));
}

std::shared_ptr<const Vesk3Event> pushEvent(int64_t time, const std::vector<TSingleHQV3>& items) {
    const int32_t second = WireClock::secondOfDay(time);
    return std::make_shared<const Vesk3Event>(MessageFrames::receive(
        std::make_shared<TQuoteZipHQV3>(),
        QuoteReplyFrames::fieldPush(second / 3600, second / 60 % 60, second % 60, items)));
}

// A page following the product with its 10:00 snapshot (40 lots at 1004) taken, and two
// parts it lent its quote.
struct PageWithParts {
    PageWithParts() {
        page.quote().follow(1, kCode, SessionLayout(kStock));
        page.take(snapshotEvent(quoteAt(wire(2026, 12, 14, 10), 40, 1004)));
        chart.readPage(page);
        panel.readPage(page);
    }
    PageQuote page;
    PartQuote chart;
    PartQuote panel;
};

TEST(PageQuote, ThePageTakesAnEventOnceAndEveryPartReadsWhatItDid) {
    PageWithParts on;
    const auto pushed = pushEvent(wire(2026, 12, 14, 10, 0, 7), {{kCode, QuoteFieldId::kVolume, 46}, {kCode, QuoteFieldId::kLast, 1012}});
    ASSERT_TRUE(on.page.take(pushed).isPush());
    for (PartQuote* part : {&on.chart, &on.panel}) {
        EXPECT_EQ(&**part, &on.page.quote()) << "the page's quote, not one of the part's own";
        const ProductQuote::Reading reading = part->take(*pushed);
        ASSERT_TRUE(reading.isPush());
        EXPECT_EQ(reading.before.Accept_Vol, 40) << "the quote before the push: the push was applied once";
        EXPECT_EQ(reading.pushed.Last_Price, 1012);
        ASSERT_TRUE(reading.time.has_value());
        EXPECT_EQ(text(*reading.time), "2026-12-14 10:00:07");
        EXPECT_EQ((*part)->quote()._currentHQ().Accept_Vol, 46);
    }

    // An event the page did not take last reads as nothing to a part, even one that carries
    // the same frame: only the page applies events.
    const auto again = pushEvent(wire(2026, 12, 14, 10, 0, 9), {{kCode, QuoteFieldId::kVolume, 50}});
    EXPECT_EQ(on.chart.take(*again).kind, ProductQuote::Reading::Kind::None);
    const auto later = pushEvent(wire(2026, 12, 14, 10, 0, 9), {{kCode, QuoteFieldId::kVolume, 50}});
    ASSERT_TRUE(on.page.take(later).isPush());
    EXPECT_EQ(on.panel.take(*pushed).kind, ProductQuote::Reading::Kind::None) << "an event taken before";
    EXPECT_EQ(on.panel.take(*later).before.Accept_Vol, 46);
    EXPECT_EQ(on.page.quote().quote()._currentHQ().Accept_Vol, 50);
}

// What a part does to its quote on its own is the page's to do on a page: none of it
// changes the page's quote, whatever the part was handed.
TEST(PageQuote, APartOnAPageLeavesFollowingAndApplyingToThePage) {
    const struct {
        const char* name;
        std::function<void(PartQuote&)> act;
    } cases[] = {
        {"restart", [](PartQuote& part) { part.restart(); }},
        {"forget", [](PartQuote& part) { part.forget(); }},
        {"follow another product", [](PartQuote& part) { part.follow(1, kCode + 1, SessionLayout(kStock)); }},
        {"a snapshot handed alone",
         [](PartQuote& part) { part.takeSnapshots({TCurrentHQ(quoteAt(wire(2026, 12, 14, 10, 1), 60, 1020))}); }},
        {"a push handed alone",
         [](PartQuote& part) {
             const int32_t second = WireClock::secondOfDay(wire(2026, 12, 14, 10, 1));
             part.takePush(*MessageFrames::parsed<TQuoteZipHQV3>(QuoteReplyFrames::fieldPush(
                 second / 3600, second / 60 % 60, second % 60, {{kCode, QuoteFieldId::kVolume, 60}})));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageWithParts on;
        c.act(on.chart);
        const ProductQuote& quote = on.page.quote();
        EXPECT_TRUE(quote.following());
        EXPECT_EQ(quote.codeIndex(), kCode);
        EXPECT_TRUE(quote.hasQuote());
        EXPECT_EQ(text(quote.quote()._currentHQ().UpdateTime), "2026-12-14 10:00:00");
        EXPECT_EQ(quote.quote()._currentHQ().Accept_Vol, 40);
        EXPECT_EQ(&*on.panel, &quote);
    }
}

// A chart anchors the quote it reads at its history's newest time: on a page that is the
// page's, so a quote without a time of its own dates the pushes of every part alike.
TEST(PageQuote, APartsAnchorDatesThePagesPushes) {
    PageQuote page;
    page.quote().follow(1, kCode, SessionLayout(kStock));
    page.take(snapshotEvent(quoteAt(0, 40, 1004)));
    PartQuote chart;
    chart.readPage(page);
    chart.anchor(wire(2026, 12, 14, 10, 30));
    const auto pushed = pushEvent(wire(2026, 12, 14, 10, 30, 4), {{kCode, QuoteFieldId::kVolume, 41}});
    const ProductQuote::Reading& reading = page.take(pushed);
    ASSERT_TRUE(reading.time.has_value());
    EXPECT_EQ(text(*reading.time), "2026-12-14 10:30:04");
}

TEST(PageQuote, APartOnItsOwnFollowsAndAppliesItsEventsItself) {
    PartQuote alone;
    alone.follow(1, kCode, SessionLayout(kStock));
    EXPECT_TRUE(alone.take(*snapshotEvent(quoteAt(wire(2026, 12, 14, 10), 40, 1004))).isSnapshot());
    const ProductQuote::Reading reading =
        alone.take(*pushEvent(wire(2026, 12, 14, 10, 0, 7), {{kCode, QuoteFieldId::kVolume, 46}}));
    ASSERT_TRUE(reading.isPush());
    EXPECT_EQ(reading.before.Accept_Vol, 40);
    EXPECT_EQ(alone->quote()._currentHQ().Accept_Vol, 46);
    alone.restart();
    EXPECT_FALSE(alone->hasQuote());
    EXPECT_TRUE(alone->following());
}

}  // namespace
}  // namespace nuvela
