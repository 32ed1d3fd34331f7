// The per-price volume page and the transaction statistics against the fake futures and
// stock quote servers over loopback: the day's deals paged in, failures that end a load,
// stale and foreign answers, pushes merged behind the day, and what the pages draw at the
// edges (a day without volume, a page too low for one ladder row).
#include "DetailQuoteFixture.h"

#include "foundation/catalogue/APData.h"
#include "panels/SellBuyPriceView.h"
#include "panels/TransactionStatisticsView.h"
#include "panels/record/SellBuyPriceTable.h"
#include "panels/record/TransactionStatisticsTable.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "support/protocol/QuoteReplyFrames.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/session/NetClient.h"
#include "shell/kit/CocoaColor.h"
#include "support/ContrastRatio.h"
#include "support/FrameReader.h"
#include "support/protocol/HistoryRange.h"

#include <QContextMenuEvent>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

namespace nuvela::panelstest {
namespace {

using State = DayTickLoad::State;

// The size fills two windows of 1500 items exactly, so the second window comes back full and
// cannot tell the loader that the day is over. A third window, from item 3001, is needed to find
// the end, and the tests below count on it.
constexpr int kBigDay = 3000;

// The reference record, then kBigDay deals of 2 lots each over `prices` prices from the previous close up.
std::vector<_tAcceptDailyHQ> bigDay(int prices = 20) {
    // Item 0 is a reference with volume 0, not a deal. The pages ask from item 1, so deal n sits
    // at index n, and the code below starts at begin() + 1 whenever it wants deals only.
    std::vector<_tAcceptDailyHQ> records{{dayStamp(8, 59, 0), 0, 5000, kCopperClose, 0, 0, 0, 0, 0}};
    for (int n = 1; n <= kBigDay; ++n) {
        // The second field is the day's running volume, so a deal's own lots are the difference
        // from the record before: deal 100 carries 200, deal 99 carries 198, hence 2 lots. The
        // whole day comes to 6000. With 20 prices, each price gets 150 deals, or 300 lots.
        records.push_back({dayStamp(9, 0, 0) + n, 2LL * n, 5000 + n % 9, kCopperClose + n % prices, 0, n % 3, 1, 2, 3});
    }
    return records;
}

// One window of items as a request carried it. Equality leaves out asOf, so an expected list can
// be written with 0 there; a test that cares about the trading day has to compare asOf on its own.
struct PageWindow {
    int32_t begin;
    int32_t end;
    double asOf;
    bool operator==(const PageWindow& other) const { return begin == other.begin && end == other.end; }
};

// Holds answers of the day's deals until released (or for 10 s at most, so that a failed
// test never leaves a server thread waiting).
class Gate {
public:
    // Runs on a server's thread. The arrival is counted and announced before blocking, which lets
    // the test know that a request is in the server's hands before it goes on. After open() later
    // callers pass straight through, since mOpen is not set back.
    void wait() {
        std::unique_lock lock(mMutex);
        ++mWaiting;
        mChanged.notify_all();
        // The result of the wait is ignored: after ten seconds the answer simply goes out, and a
        // test that depended on the hold fails on its own checks.
        mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mOpen; });
    }
    void open() {
        std::lock_guard lock(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }
    // Returns false after five seconds without enough arrivals. The count is cumulative, so
    // waitForHeld(2) asks for the second arrival since the gate was made, not for two requests
    // blocked at that moment.
    bool waitForHeld(int count) {
        std::unique_lock lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(5), [&] { return mWaiting >= count; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    // Goes up with each arrival and is not lowered when a waiter leaves. Like mOpen, it is read
    // and written under mMutex only.
    int mWaiting = 0;
    bool mOpen = false;
};

// Holds one page of each kind and drives them as the main window would, with one of them on screen
// at a time. The pages live between SetUp and TearDown, inside the lifetime of the base fixture's
// servers and clients.
class DayTickPagesTest : public DetailQuoteFixture {
protected:
    void SetUp() override {
        DetailQuoteFixture::SetUp();
        // The clients are connected before the pages exist, so that a page's first request already
        // has a connection to go out on.
        connectClients();
        sellBuy = std::make_unique<SellBuyPriceView>(QRect(0, 0, 1000, 700));
        statistics = std::make_unique<TransactionStatisticsView>(QRect(0, 0, 1000, 700));
    }
    void TearDown() override {
        // screen.page is a plain pointer to one of the two pages. It is cleared before they are
        // destroyed, so nothing delivered during teardown goes to a dead page, and the pages go
        // before the base fixture takes down what they use.
        screen.page = nullptr;
        sellBuy.reset();
        statistics.reset();
        DetailQuoteFixture::TearDown();
    }

    // Puts the page on screen and sends it action 2 for the product, as the main window does.
    void showPage(DayTickPage& shown, const ProductPtr& product) {
        // The other page is hidden first, so just one page is visible when the action arrives.
        // Several tests depend on this: a page that has been hidden in mid-load gets no answer and
        // stays in Loading.
        for (DayTickPage* other : {static_cast<DayTickPage*>(sellBuy.get()), static_cast<DayTickPage*>(statistics.get())})
            if (other != &shown) other->hide();
        screen.page = &shown;
        shown.show();
        // The application-wide selection is set before the action is sent, so the page sees the
        // same product whether it looks at the shared selection or at the action's argument.
        APData::getInstance().setCurrentSelectProductCode(product);
        shown.actionPerformed(kActionProductSelected, std::monostate{}, product);
    }
    bool reaches(const DayTickPage& page, State state) {
        return test::waitUntil([&] { return page.dayTicks().state() == state; }, 5000);
    }
    // The day's deals and the quote arrive by separate messages, in either order, so both are
    // awaited. Waiting for Complete alone could let a test read a page that has no quote yet.
    bool loaded(const DayTickPage& page) {
        return test::waitUntil([&] { return page.dayTicks().state() == State::Complete && page.hasQuote(); }, 5000);
    }
    // The windows of the day's deals the futures server was asked for.
    std::vector<PageWindow> windowsAsked() const {
        std::vector<PageWindow> windows;
        // Frames come in order of arrival and for whichever product was asked. The product's code
        // is read only to move past it, so a test that switches products finds the windows of both
        // in this one list.
        for (const InboundFrame& frame : futures.framesWithOpcode(110)) {
            FrameReader reader(frame);
            reader.readWord();
            // The byte after the code tells the kinds of history apart; only kind 0, the one
            // setHistory fills here, counts as a window of the day's deals.
            if (reader.readByte() != 0) continue;
            const auto begin = static_cast<int32_t>(reader.readDWord());
            const auto end = static_cast<int32_t>(reader.readDWord());
            windows.push_back({begin, end, reader.readDouble()});
        }
        return windows;
    }
    // Lets the event loop deliver what is on its way, for a moment.
    static void settle() { QTest::qWait(300); }

    std::unique_ptr<SellBuyPriceView> sellBuy;
    std::unique_ptr<TransactionStatisticsView> statistics;

public:
    // One test sends a subscription with the fixture itself as the requester. The client must drop
    // that pointer before the fixture is gone, or a late answer would be delivered to freed
    // memory.
    ~DayTickPagesTest() override { NetClient::getInstance().forgetPage(this); }
};

// ---- loading ------------------------------------------------------------------------------------

TEST_F(DayTickPagesTest, ADayOfThreeThousandDealsIsAskedInThreePagesOfOneTradingDay) {
    futuresMarket->setHistory(kCopper, 0, bigDay());
    showPage(*sellBuy, copper);
    ASSERT_TRUE(loaded(*sellBuy));
    const std::vector<PageWindow> windows = windowsAsked();
    // The comparison covers begin and end only. The third window is the one that ends the load:
    // items 1 to 3000 are held by then, and an empty answer from 3001 on says there is nothing
    // more.
    ASSERT_EQ(windows, (std::vector<PageWindow>{{1, 1500, 0}, {1501, 3000, 0}, {3001, 4500, 0}}));
    // The windows of one load must name the same moment, or a load running across a change of
    // trading day could join pages of two different days.
    EXPECT_EQ(windows[1].asOf, windows[0].asOf);
    EXPECT_EQ(windows[2].asOf, windows[0].asOf);
    EXPECT_EQ(sellBuy->dayTicks().day().size(), static_cast<std::size_t>(kBigDay));
    ASSERT_EQ(sellBuy->rows().size(), 20u);
    // Each row holds the lots dealt at its price, so the sum over the rows must equal the running
    // volume of the last deal, 6000. A lost, doubled or misplaced deal would show up here even
    // when the number of rows is right.
    int64_t volume = 0;
    for (const SellBuyPriceStruct& row : sellBuy->rows()) volume += row.transactionNumber;
    EXPECT_EQ(volume, 2 * kBigDay);
    EXPECT_EQ(sellBuy->rows().front().newPrice, kCopperClose + 19) << "the highest price first";
}

// However the server cuts a window (its first 100 items only, its end item left out, or
// both), the page holds the whole day, and the day ends where the server has nothing more.
TEST_F(DayTickPagesTest, EveryWayAServerCutsAWindowTheWholeDayIsHeld) {
    futuresMarket->setHistory(kCopper, 0, bigDay());
    for (const HistoryCounting& counting : HistoryCounting::everyWay(100)) {
        SCOPED_TRACE(counting.name());
        futuresMarket->setHistoryCounting(counting);
        // The frames of the round before are dropped, so the last window checked below belongs to
        // this round. It also means that choosing copper again must really ask the server again.
        futures.clearFrames();
        showPage(*sellBuy, copper);
        ASSERT_TRUE(loaded(*sellBuy));
        ASSERT_EQ(sellBuy->dayTicks().day().size(), static_cast<std::size_t>(kBigDay));
        int64_t volume = 0;
        for (const SellBuyPriceStruct& row : sellBuy->rows()) volume += row.transactionNumber;
        EXPECT_EQ(volume, 2 * kBigDay);
        EXPECT_GE(windowsAsked().back().begin, kBigDay) << "the last window asked is past the day's deals";
    }
}

TEST_F(DayTickPagesTest, ARefusalACutAnswerOrPagesThatNeverFollowOnEndTheLoadFailed) {
    // The answer replaces the server's reply to opcode 110, and requests is the number of windows
    // the page may ask before it gives up.
    struct Case {
        const char* name;
        std::function<void(const InboundFrame&, Responder&)> answer;
        std::size_t requests;
    };
    // A refused or cut exchange ends the load at its first request. An answer that starts at item
    // 7 when item 1 was asked, or that names zinc, is passed over and the window is asked again,
    // up to three requests in all. Without that limit a server that keeps answering wrongly would
    // hold the page in Loading.
    const std::vector<Case> cases{
        {"refused", [](const InboundFrame&, Responder& r) { r.send(QuoteReplyFrames::historyReply(0, 1, kCopper, 1, std::vector<_tAcceptDailyHQ>())); }, 1},
        {"cut", [](const InboundFrame&, Responder& r) {
             // The limit has to be set before send, because it applies to the reply that follows:
             // the client gets nine bytes of it and then loses the connection.
             r.dropAfterBytes(9);
             r.send(QuoteReplyFrames::historyReply(0, 0, kCopper, 1, std::vector<_tAcceptDailyHQ>()));
         }, 1},
        {"elsewhere", [](const InboundFrame&, Responder& r) { r.send(QuoteReplyFrames::historyReply(0, 0, kCopper, 7, std::vector<_tAcceptDailyHQ>())); }, 3},
        {"another product", [](const InboundFrame&, Responder& r) { r.send(QuoteReplyFrames::historyReply(0, 0, kZinc, 1, std::vector<_tAcceptDailyHQ>())); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        futures.clearFrames();
        futures.onOpcode(110, c.answer);
        showPage(*statistics, copper);
        ASSERT_TRUE(reaches(*statistics, State::Failed));
        // A further request would be sent after the state has changed to Failed, so the count of
        // windows is taken only after the event loop has had time to bring one out.
        settle();
        EXPECT_EQ(windowsAsked().size(), c.requests);
        EXPECT_EQ(statistics->dayTicks().state(), State::Failed);
        EXPECT_TRUE(statistics->rows().empty());
        EXPECT_NE(statistics->drawing().findText(QString::fromUtf8("全天成交加载失败，请按刷新重试")), nullptr);
    }
    // Refresh loads a failed day again.
    futures.onOpcode(110, [](const InboundFrame& frame, Responder& responder) {
        // A request holds, in this order, the product's code as a word, the kind as a byte, then
        // begin and end. The fields that are not needed must still be read, since the reader moves
        // on only by reading.
        FrameReader reader(frame);
        reader.readWord();
        reader.readByte();
        const auto begin = static_cast<int32_t>(reader.readDWord());
        const auto end = static_cast<int32_t>(reader.readDWord());
        const HistorySeries day = bigDay();
        // The range is the part of the window that exists. For the day of 3001 records, items 1 to
        // 1500 give 1500 records from offset 1, and a window from 3001 gives none, which ends the
        // load.
        const HistoryRange range = HistoryRange::select(QuoteReplyFrames::size(day), begin, end);
        responder.send(QuoteReplyFrames::historyReply(0, 0, kCopper, static_cast<int32_t>(range.offset),
                                                      QuoteReplyFrames::slice(day, range.offset, range.count)));
    });
    statistics->actionPerformed(kActionRefresh, std::monostate{}, std::monostate{});
    EXPECT_TRUE(reaches(*statistics, State::Complete));
    EXPECT_FALSE(statistics->rows().empty());
}

// After a window answered short (the day's end under one server, a cut window under another),
// the exchange that asks the items after it is cut or refused: the load fails and says so,
// however the server counts; it never shows part of the day as the whole day.
TEST_F(DayTickPagesTest, ACutOrRefusedExchangeAfterAShortPageFailsTheLoad) {
    HistorySeries day = bigDay();
    // The records left are the reference and deals 1 to 2000. A server that answers whole windows
    // sends 1500 and then 500, so the second is short; one that cuts at 100 items is short from
    // the first window on. Both must lead to one more request.
    std::get<std::vector<_tAcceptDailyHQ>>(day).resize(2001);  // 2000 deals: a short second window
    for (const HistoryCounting& counting : HistoryCounting::everyWay(100)) {
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(counting.name() + (refused ? ", refused" : ", cut"));
            // The flag is atomic because the handler sets it on a server thread while the test
            // reads it. It is shared, not captured by reference, because the handler stays
            // installed after this pass of the loop has ended.
            const auto shortSent = std::make_shared<std::atomic<bool>>(false);
            futures.onOpcode(110, [day, counting, refused, shortSent](const InboundFrame& frame, Responder& responder) {
                FrameReader reader(frame);
                reader.readWord();
                reader.readByte();
                const auto begin = static_cast<int32_t>(reader.readDWord());
                const auto end = static_cast<int32_t>(reader.readDWord());
                if (shortSent->load()) {
                    if (!refused) responder.dropAfterBytes(9);
                    // The reply starts at the item asked and carries status 0 unless it is
                    // refused. An empty, complete reply of this kind would mean the end of the
                    // day, so only the cut or the refusal tells the page that the day may be
                    // incomplete.
                    responder.send(QuoteReplyFrames::historyReply(0, refused ? 1 : 0, kCopper, begin, std::vector<_tAcceptDailyHQ>()));
                    return;
                }
                const HistoryRange range = HistoryRange::select(QuoteReplyFrames::size(day), begin, end, counting);
                // Window 1501 to 3000 asks for 1500 items and gets 500, so it is short. The flag
                // is set before the reply is sent, otherwise the page's next request could arrive
                // while it is still false and be answered normally.
                if (range.count < static_cast<std::size_t>(end - begin + 1)) shortSent->store(true);
                responder.send(QuoteReplyFrames::historyReply(0, 0, kCopper, static_cast<int32_t>(range.offset),
                                                              QuoteReplyFrames::slice(day, range.offset, range.count)));
            });
            futures.clearFrames();
            showPage(*statistics, copper);
            // The wait is for any state other than Loading, so a load that wrongly ends as
            // Complete is reported by the check below and not as a timeout.
            ASSERT_TRUE(test::waitUntil([&] { return statistics->dayTicks().state() != State::Loading; }, 5000));
            // Without this check the test could pass on a load that failed earlier, for another
            // reason than the exchange after the short page.
            EXPECT_TRUE(shortSent->load());
            EXPECT_EQ(statistics->dayTicks().state(), State::Failed);
            EXPECT_TRUE(statistics->rows().empty());
            EXPECT_EQ(statistics->dayTicks().day().size(), 0u);
            EXPECT_NE(statistics->drawing().findText(QString::fromUtf8("全天成交加载失败，请按刷新重试")), nullptr);
        }
    }
}

// A market that deals while each page is on its way: the server's day gains 1, then 3 deals
// during every request's round trip, each deal pushed to the page before the answer reaches
// it. The page loads its day again (as after a reconnect) and fills in the requests a still
// day takes and three more at most; it holds the server's day, then the deals pushed after.
TEST_F(DayTickPagesTest, ADayThatGrowsDuringEveryRequestLoadsInAFewRequestsBeyondItsPages) {
    using Records = std::vector<_tAcceptDailyHQ>;
    for (DayTickPage* page : {static_cast<DayTickPage*>(statistics.get()), static_cast<DayTickPage*>(sellBuy.get())}) {
        for (const std::size_t growth : {1u, 3u}) {
            SCOPED_TRACE(std::string(page == statistics.get() ? "statistics" : "per-price") + ", " +
                         std::to_string(growth) + " deals a round trip");
            // The pass before left a grown day and a growth rate on the server. The growth is
            // stopped first, then the day is put back to 3000 deals, so that the still load really
            // measures a day that does not move.
            futuresMarket->setDayGrowth(0);
            futuresMarket->setHistory(kCopper, 0, bigDay());
            futures.clearFrames();
            showPage(*page, copper);
            ASSERT_TRUE(loaded(*page));
            ASSERT_TRUE(futuresMarket->waitForSubscriptions({kCopper}));
            // The number of requests a still day takes is measured, not written down, and serves
            // as the base of the limit checked after the growing load.
            const std::size_t stillRequests = windowsAsked().size();

            futuresMarket->setDayGrowth(growth);
            // Answers are held before the reload is started, so that its first request is already
            // caught. Each request is then released by hand, one round at a time.
            futuresMarket->holdAnswers(110);
            futures.clearFrames();
            page->resyncAfterReconnect(ProductCodeV3::kFutures);
            // The running volume grows with each deal, so equal volumes in the page's quote and
            // the server's mean that the pushes of this round trip have reached the page.
            const auto pushedToThePage = [&] {
                return page->currentQuote()._currentHQ().Accept_Vol == futuresMarket->quote(kCopper)->Accept_Vol;
            };
            std::string log;
            // The limit of 20 rounds ends the test when a load keeps chasing the growing day; the
            // check for Complete then fails and the trace lists the windows asked.
            for (int round = 0; round < 20 && page->dayTicks().state() == State::Loading; ++round) {
                // The request came and the market dealt; its deals reach the page, then the answer.
                ASSERT_TRUE(test::waitUntil([&] { return futuresMarket->heldAnswers(110) == 1; }, 5000));
                ASSERT_TRUE(test::waitUntil(pushedToThePage, 5000));
                const PageWindow asked = windowsAsked().back();
                // Works out again what the server answers to this window, from the day as it has
                // already grown. It feeds only the log, which shows how each request got ahead of
                // the market or fell behind it.
                const HistoryRange answered =
                    HistoryRange::select(QuoteReplyFrames::size(*futuresMarket->history(kCopper, 0)), asked.begin, asked.end);
                log += " (" + std::to_string(asked.begin) + ", " + std::to_string(asked.end) +
                       "): " + std::to_string(answered.count);
                // The one held answer is let go and holding is switched on again at once, so the
                // request that follows from this answer is caught too and the next round can wait
                // for its pushes.
                futuresMarket->releaseAnswers(110);
                futuresMarket->holdAnswers(110);
                // After an answer the page either asks for more or ends the load. Waiting for both
                // keeps the loop from running into a timeout on the last round.
                ASSERT_TRUE(test::waitUntil([&] {
                    return futuresMarket->heldAnswers(110) == 1 || page->dayTicks().state() != State::Loading;
                }, 5000));
            }
            // Holding was switched on again in the last round, so it is lifted here; otherwise the
            // next pass's still load would wait for an answer that does not come.
            futuresMarket->releaseAnswers(110);
            SCOPED_TRACE("requests:" + log);
            ASSERT_EQ(page->dayTicks().state(), State::Complete);
            EXPECT_LE(windowsAsked().size(), stillRequests + 3) << "a still day takes " << stillRequests;
            const Records server = std::get<Records>(*futuresMarket->history(kCopper, 0));
            EXPECT_GT(server.size(), static_cast<std::size_t>(kBigDay + 1)) << "the day grew";
            // Volume and price of each deal: a deal the page took from a push has its own time and book.
            const auto volumesAndPrices = [](const auto& deals) {
                std::vector<std::pair<int64_t, int64_t>> out;
                for (const _tAcceptDailyHQ& deal : deals) out.emplace_back(deal.acceptVol, deal.newPrice);
                return out;
            };
            // The comparison starts at the second record, since the server's list begins with the
            // reference and the page's day holds deals only. Equal lists mean that no deal was
            // lost or doubled where the pages and the pushes overlap.
            EXPECT_EQ(volumesAndPrices(page->dayTicks().day().ticks()),
                      volumesAndPrices(Records(server.begin() + 1, server.end())));

            // The market deals on: the deal pushed joins the day and the rows.
            const int64_t volume = server.back().acceptVol + 5;
            futuresMarket->pushChanges(9, 59, 0, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, static_cast<int32_t>(volume)),
                                                  TSingleHQV3(kCopper, QuoteFieldId::kLast, static_cast<int32_t>(kCopperClose + 30))});
            // The server's list counts the reference and the page's does not, so with one more
            // deal the two sizes are equal: 3010 records are 3009 deals, and the push makes 3010.
            // The rows follow later than the day, hence the wait for pending pushes.
            ASSERT_TRUE(test::waitUntil([&] { return page->dayTicks().day().size() == server.size() && !page->pushesPending(); }, 5000));
            EXPECT_EQ(page->dayTicks().day().ticks().back().acceptVol, volume);
            if (page == sellBuy.get()) {
                // The page has been adding to its rows bit by bit. A table built in one go from
                // the same deals gives the rows they must equal, and shows up any deal counted
                // twice or left out on the way.
                SellBuyPriceTable whole;
                whole.catchUp(page->dayTicks().day().ticks());
                EXPECT_EQ(sellBuy->rows(), whole.rows());
            } else {
                TransactionStatisticsTable whole;
                whole.catchUp(page->dayTicks().day().ticks());
                EXPECT_EQ(statistics->rows(), whole.rows());
            }
        }
    }
    futuresMarket->setDayGrowth(0);
}

TEST_F(DayTickPagesTest, APageAnsweredAfterAnotherProductWasChosenIsDroppedWithNoFurtherRequest) {
    futuresMarket->setHistory(kCopper, 0, bigDay());
    auto gate = std::make_shared<Gate>();
    const auto held = std::make_shared<std::atomic<bool>>(false);
    futures.onOpcode(110, [gate, held](const InboundFrame& frame, Responder& responder) {
        FrameReader reader(frame);
        const auto code = static_cast<int32_t>(reader.readWord());
        // Only copper's request waits. Zinc's is answered as soon as the server gets to it, so the
        // page can have a new load under way when the old answer arrives.
        if (code == static_cast<int32_t>(kCopper)) gate->wait();
        const std::vector<_tAcceptDailyHQ> day = bigDay();
        // Copper gets a full window, so a page that still took this answer would go on and ask for
        // copper's items from 1501. That request would be seen as a fourth window or as a wrong
        // begin.
        const std::size_t count = code == static_cast<int32_t>(kCopper) ? 1500 : 12;
        // The answer is the same whatever window was asked. Zinc's second request, from item 13,
        // is again answered with items 1 to 12, which adds nothing, so the day ends with 12 deals.
        responder.send(QuoteReplyFrames::historyReply(0, 0, code, 1,
                                                      std::vector<_tAcceptDailyHQ>(day.begin() + 1, day.begin() + 1 + static_cast<std::ptrdiff_t>(count))));
        if (code == static_cast<int32_t>(kCopper)) held->store(true);
    });
    showPage(*sellBuy, copper);
    // Copper's request must have reached the server before zinc is chosen, or there would be no
    // answer to a product left behind and the test would prove nothing.
    ASSERT_TRUE(gate->waitForHeld(1));
    showPage(*sellBuy, zinc);
    gate->open();
    ASSERT_TRUE(test::waitUntil([&] { return held->load(); }, 5000));
    ASSERT_TRUE(loaded(*sellBuy));
    // Gives a wrong follow-up request for copper time to show before the windows are counted.
    settle();
    const std::vector<PageWindow> windows = windowsAsked();
    ASSERT_EQ(windows.size(), 3u) << "copper's first page, zinc's only page and the items after it";
    EXPECT_EQ(windows[2].begin, 13) << "zinc's items after its page, not copper's";
    EXPECT_EQ(sellBuy->dayTicks().day().size(), 12u);
    EXPECT_EQ(sellBuy->product(), zinc);
}

TEST_F(DayTickPagesTest, RefreshLoadsAgainAPageLeftMidLoadButNotOneStillLoadingOnScreen) {
    auto gate = std::make_shared<Gate>();
    // Every request gets deals 1 to 100, so a load ends as soon as the next window brings nothing
    // past item 100. Until the gate opens no request is answered, which keeps the first page in
    // mid-load for as long as the test needs.
    futures.onOpcode(110, [gate](const InboundFrame&, Responder& responder) {
        gate->wait();
        const std::vector<_tAcceptDailyHQ> day = bigDay();
        responder.send(QuoteReplyFrames::historyReply(0, 0, kCopper, 1, std::vector<_tAcceptDailyHQ>(day.begin() + 1, day.begin() + 101)));
    });
    showPage(*statistics, copper);
    ASSERT_TRUE(gate->waitForHeld(1));
    // A new load raises the epoch, so comparing it tells a load that went on from one that was
    // started again, which the state alone cannot: both read Loading.
    const uint64_t epoch = statistics->epoch();
    statistics->actionPerformed(kActionRefresh, std::monostate{}, std::monostate{});
    EXPECT_EQ(statistics->epoch(), epoch) << "a load on screen goes on";

    // The user goes to the per-price page; the page held back comes while the statistics are hidden.
    showPage(*sellBuy, copper);
    // The second arrival is the per-price page's own request; the first was that of the
    // statistics, now hidden. Both answers are released together by the single open().
    ASSERT_TRUE(gate->waitForHeld(2));
    gate->open();
    ASSERT_TRUE(loaded(*sellBuy));
    settle();
    EXPECT_EQ(statistics->dayTicks().state(), State::Loading) << "its answer never reached it";

    // Back to the statistics (the view manager sends action 5): it loads again.
    sellBuy->hide();
    screen.page = statistics.get();
    statistics->show();
    statistics->actionPerformed(kActionRefresh, std::monostate{}, std::monostate{});
    // The page still says Loading here, but its answer went by while it was hidden. Refresh must
    // therefore tell a load that can still finish from one that cannot; treating both alike would
    // leave the page loading for good.
    EXPECT_GT(statistics->epoch(), epoch);
    ASSERT_TRUE(loaded(*statistics));
    EXPECT_EQ(statistics->dayTicks().day().size(), 100u);
}

// A server that leads a page with deals sent again (the day's last deals, before the first
// deal) or sends records twice: each bad record drops only itself, and both tables are
// those of the clean day.
TEST_F(DayTickPagesTest, PagesLedByLateDealsOrRepeatsGiveTheTablesOfTheCleanDay) {
    const HistorySeries day = bigDay(84);
    futuresMarket->setHistory(kCopper, 0, day);
    showPage(*sellBuy, copper);
    ASSERT_TRUE(loaded(*sellBuy));
    // The rows of the untouched day are taken from each page first and serve as the measure for
    // every spoiled case below, so the cases need no expected numbers of their own.
    const std::vector<SellBuyPriceStruct> cleanPrices = sellBuy->rows();
    ASSERT_EQ(cleanPrices.size(), 84u);
    showPage(*statistics, copper);
    ASSERT_TRUE(loaded(*statistics));
    const std::vector<TransactionStatisticsStruct> cleanStatistics = statistics->rows();
    ASSERT_FALSE(cleanStatistics.empty());

    using Records = std::vector<_tAcceptDailyHQ>;
    struct Case {
        const char* name;
        // Takes the page by value, to change and hand back, and the whole day with its reference
        // at index 0, from which the extra records are taken.
        std::function<Records(Records page, const Records& whole)> spoil;
    };
    const std::vector<Case> cases{
        {"the day's last deal ahead of the first page",
         [](Records page, const Records& whole) {
             // whole[1] is the first deal, so only the page that begins the day is changed. Its
             // volumes then run 6000, 2, 4 and so on: a loader that trusted the leading 6000 would
             // throw away each deal after it as old.
             if (page.front() == whole[1]) page.insert(page.begin(), whole.back());
             return page;
         }},
        {"the day's last 15 deals ahead of every page",
         [](Records page, const Records& whole) {
             // The deals put in front carry volumes 5972 to 6000. Before the last page they stand
             // close to their proper place, before the first they are far ahead of it, and in both
             // cases the deals must enter the day just once.
             page.insert(page.begin(), whole.end() - 15, whole.end());
             return page;
         }},
        {"every record twice, the first three thrice",
         [](Records page, const Records&) {
             Records twice;
             for (const _tAcceptDailyHQ& deal : page) twice.insert(twice.end(), 2, deal);
             // The page becomes 1, 2, 3, 1, 1, 2, 2, 3, 3, 4, 4 and so on, so besides the repeats
             // the order falls back from the third deal to the first. The minimum keeps the copy
             // inside a page of fewer than three records.
             twice.insert(twice.begin(), page.begin(), page.begin() + std::min<std::ptrdiff_t>(3, std::ssize(page)));
             return twice;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        futures.clearFrames();
        futures.onOpcode(110, [day, spoil = c.spoil](const InboundFrame& frame, Responder& responder) {
            FrameReader reader(frame);
            reader.readWord();
            reader.readByte();
            const auto begin = static_cast<int32_t>(reader.readDWord());
            const auto end = static_cast<int32_t>(reader.readDWord());
            const Records& whole = std::get<Records>(day);
            const HistoryRange range = HistoryRange::select(whole.size(), begin, end);
            Records page = std::get<Records>(QuoteReplyFrames::slice(day, range.offset, range.count));
            // An empty page is left empty. It is what ends the load, and reading its front or
            // putting deals into it would either be invalid or make the day look as if it went on.
            if (!page.empty()) page = spoil(std::move(page), whole);
            // The offset is that of the real window although the page now holds more records, so
            // the loader cannot take an item's number from its position in the answer.
            responder.send(QuoteReplyFrames::historyReply(0, 0, kCopper, static_cast<int32_t>(range.offset), page));
        });
        showPage(*sellBuy, copper);
        ASSERT_TRUE(loaded(*sellBuy));
        EXPECT_EQ(sellBuy->dayTicks().day().size(), static_cast<std::size_t>(kBigDay));
        EXPECT_EQ(sellBuy->rows(), cleanPrices);
        showPage(*statistics, copper);
        ASSERT_TRUE(loaded(*statistics));
        EXPECT_EQ(statistics->rows(), cleanStatistics);
        // Three windows for each of the two pages. Records that add nothing must not move the next
        // window either, or the load would skip items or ask for some again.
        EXPECT_EQ(windowsAsked().size(), 6u) << "three windows a load, as for the clean day";
    }
}

// ---- pushes -------------------------------------------------------------------------------------

TEST_F(DayTickPagesTest, APushMakesOneDealFromTheWholeMessageEvenWithTheVolumeFirst) {
    showPage(*statistics, copper);
    ASSERT_TRUE(loaded(*statistics));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({kCopper}));
    const std::size_t deals = statistics->dayTicks().day().size();
    // The last deal of the day: 400 lots, open interest 5040; the book is 70039 / 70041.
    futuresMarket->pushChanges(10, 0, 5, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, 410),
                                          TSingleHQV3(kCopper, QuoteFieldId::kOpenInterest, 5046),
                                          TSingleHQV3(kCopper, QuoteFieldId::kLast, 70050)});
    // The message changes three fields but must give one deal. The wait is for the rows as well,
    // because the day takes a push at once while the rows are refreshed later.
    ASSERT_TRUE(test::waitUntil([&] { return statistics->dayTicks().day().size() == deals + 1 && !statistics->pushesPending(); }, 5000));
    const auto& rows = statistics->rows();
    const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.newPrice == 70050; });
    ASSERT_NE(row, rows.end());
    // The volume goes from 400 to 410, so the deal has 10 lots; the open interest goes from 5040
    // to 5046, so 6 are opened; 70050 is above the ask of 70041, so the 10 lots count as long. Had
    // the deal been made on reading the volume, it would have had the old price and open interest.
    EXPECT_EQ(*row, (TransactionStatisticsStruct{70050, 10, 6, 10})) << "above the ask: all long, 6 opened";
}

TEST_F(DayTickPagesTest, DealsPushedWhileTheDayLoadsJoinItWhenItCompletesOnlyAboveItsLastDeal) {
    auto gate = std::make_shared<Gate>();
    futures.onOpcode(110, [gate](const InboundFrame&, Responder& responder) {
        gate->wait();
        const HistorySeries day = bigDay();  // 2 lots a deal: the 100th deal holds 200
        responder.send(QuoteReplyFrames::historyReply(0, 0, kCopper, 1, QuoteReplyFrames::slice(day, 1, 100)));
    });
    showPage(*sellBuy, copper);
    ASSERT_TRUE(gate->waitForHeld(1));
    // The quote and the subscription are awaited while the day is still held back, so the pushes
    // below arrive at a page that can take them but has no day to add them to.
    ASSERT_TRUE(test::waitUntil([&] { return sellBuy->hasQuote(); }, 5000));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({kCopper}));
    futuresMarket->pushChanges(10, 0, 5, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, 150)});
    futuresMarket->pushChanges(10, 0, 6, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, 230)});
    futuresMarket->pushChanges(10, 0, 7, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, 220)});
    ASSERT_TRUE(test::waitUntil([&] { return sellBuy->dayTicks().waitingPushes() == 2; }, 5000))
        << "220 lots add nothing to the 230 held: no deal";
    EXPECT_TRUE(sellBuy->rows().empty()) << "no rows while the day loads";
    // The loaded day ends at deal 100 with a volume of 200. Of the two waiting pushes, 150 is
    // already contained in it and is dropped; 230 is above it and becomes deal 101, with 30 lots.
    // Adding both would count lots twice.
    gate->open();
    ASSERT_TRUE(reaches(*sellBuy, State::Complete));
    const auto& day = sellBuy->dayTicks().day().ticks();
    ASSERT_EQ(day.size(), 101u);
    EXPECT_EQ(day.back().acceptVol, 230);
    int64_t volume = 0;
    for (const SellBuyPriceStruct& row : sellBuy->rows()) volume += row.transactionNumber;
    EXPECT_EQ(volume, 230);
}

// A flood of pushes is applied as it comes and shown once the frame is over: the rows then
// hold every pushed deal, as rows built afresh from the whole day hold them.
TEST_F(DayTickPagesTest, AFloodOfPushesIsShownOnceAFrameAsTheWholeDayWouldShowIt) {
    for (DayTickPage* page : {static_cast<DayTickPage*>(sellBuy.get()), static_cast<DayTickPage*>(statistics.get())}) {
        showPage(*page, copper);
        ASSERT_TRUE(loaded(*page));
        // Pushes and refreshes left over from loading are let through before the counters are
        // taken, so the differences measured below come from this test's pushes alone.
        settle();
        // Decodes the bytes and hands the event to the page on the test's own thread. No event
        // loop runs between two calls, so the 200 pushes fall into one frame however slow the
        // machine is.
        const auto deliver = [page](const Bytes& frame) {
            auto message = std::make_shared<TQuoteZipHQV3>();
            auto context = std::make_shared<Vesk3Context>();
            context->set_reader(std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData(frame)));
            context->set_request(message);
            // The reader and the request have to be in the context before this call, which decodes
            // the frame into the message; the event given to the page then carries the filled
            // message.
            message->receiveContext(context);
            page->onEvent(std::make_shared<Vesk3Event>(context));
        };
        const std::size_t deals = page->dayTicks().day().size();
        const int64_t volume = page->currentQuote()._currentHQ().Accept_Vol;
        const auto rowsBefore = page == sellBuy.get() ? sellBuy->rows().size() : statistics->rows().size();
        const int refreshes = page->pushRefreshes();
        // Each push adds one lot at a price of its own, from 68999 down to 68800, so both the day
        // and the rows must change with every push. The clock moves on correctly too: push 200 is
        // stamped 10:04:20.
        for (int n = 1; n <= 200; ++n) {
            deliver(QuoteReplyFrames::fieldPush(10, 1 + n / 60, n % 60,
                                                {TSingleHQV3(kCopper, QuoteFieldId::kVolume, static_cast<int32_t>(volume + n)),
                                                 TSingleHQV3(kCopper, QuoteFieldId::kLast, 69000 - n)}));
        }
        EXPECT_EQ(page->dayTicks().day().size(), deals + 200) << "applied at once";
        EXPECT_TRUE(page->pushesPending());
        EXPECT_EQ(page->pushRefreshes(), refreshes) << "shown once the frame is over";
        // The deals are in the day by now, yet the rows are still those of the last refresh.
        // Anyone reading the rows right after a push must expect them to lag behind the day.
        EXPECT_EQ(page == sellBuy.get() ? sellBuy->rows().size() : statistics->rows().size(), rowsBefore);
        ASSERT_TRUE(QTest::qWaitFor([page] { return !page->pushesPending(); }));
        // One refresh for 200 pushes. The wait above is what runs the event loop, and with it the
        // delayed refresh.
        EXPECT_EQ(page->pushRefreshes(), refreshes + 1);
        if (page == sellBuy.get()) {
            SellBuyPriceTable whole;
            whole.catchUp(page->dayTicks().day().ticks());
            EXPECT_EQ(sellBuy->rows(), whole.rows());
        } else {
            TransactionStatisticsTable whole;
            whole.catchUp(page->dayTicks().day().ticks());
            EXPECT_EQ(statistics->rows(), whole.rows());
        }
        // Anything but a push shows the pushes before it at once.
        deliver(QuoteReplyFrames::fieldPush(10, 6, 0, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, static_cast<int32_t>(volume + 201))}));
        EXPECT_TRUE(page->pushesPending());
        // The action comes before the event loop has run again, so the pending push is shown by
        // the action itself. That makes one refresh for the flood and one for this push, two in
        // all.
        page->actionPerformed(kActionProductSelected, std::monostate{}, copper);
        EXPECT_FALSE(page->pushesPending());
        EXPECT_EQ(page->pushRefreshes(), refreshes + 2);
    }
}

TEST_F(DayTickPagesTest, PushesOfTheProductShownBeforeOrOfAnotherClientChangeNothing) {
    showPage(*sellBuy, copper);
    ASSERT_TRUE(loaded(*sellBuy));
    showPage(*sellBuy, zinc);
    ASSERT_TRUE(loaded(*sellBuy));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({kCopper, kZinc}));
    // A subscription on the stock client for zinc's code makes the stock server push under a code
    // that the page is showing from the futures client. The page must go by client and code
    // together; by the code alone it would take the stock's figures.
    auto subscription = std::make_shared<TQuoteSetCodeV3>();
    subscription->addCode(kZinc);
    NetClient::getInstance().sendRequest(ProductCodeV3::kStocks, subscription, this);
    ASSERT_TRUE(stockMarket->waitForSubscriptions({kZinc}));
    const std::vector<SellBuyPriceStruct> before = sellBuy->rows();
    const std::size_t deals = sellBuy->dayTicks().day().size();
    const int64_t last = sellBuy->currentQuote()._currentHQ().Last_Price;
    // Copper still pushes (its subscription stays), and the stock with zinc's code index is not zinc.
    futuresMarket->pushChanges(10, 0, 6, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, 900),
                                          TSingleHQV3(kCopper, QuoteFieldId::kLast, 70100)});
    stockMarket->setQuote(futuresMarket->quote(kZinc).value());
    // The result shows that the push went out to one subscriber. Were it 0, the unchanged page
    // below would mean nothing.
    EXPECT_EQ(stockMarket->pushChanges(10, 0, 7, {TSingleHQV3(kZinc, QuoteFieldId::kVolume, 900)}), 1);
    // Then one zinc push, to know the others have been handled before it.
    futuresMarket->pushChanges(10, 0, 8, {TSingleHQV3(kZinc, QuoteFieldId::kLast, last + 1)});
    ASSERT_TRUE(test::waitUntil([&] { return sellBuy->currentQuote()._currentHQ().Last_Price == last + 1; }, 5000));
    EXPECT_EQ(sellBuy->rows(), before);
    EXPECT_EQ(sellBuy->dayTicks().day().size(), deals);
    // Both foreign pushes carried a volume of 900. The page's quote still has zinc's own 400, so
    // the quote was kept clear of them as well as the day and the rows.
    EXPECT_EQ(sellBuy->currentQuote()._currentHQ().Accept_Vol, 400);
}

// ---- drawing ------------------------------------------------------------------------------------

TEST_F(DayTickPagesTest, TheTablePagesItsRowsWithThePaintedButtons) {
    // Sixty prices from 7000.0 to 7005.9 with 50 deals each, so a price holds 100 of the 6000
    // lots, which is the 1.667% looked for below. The low page of 300 makes the rows run over
    // several table pages.
    futuresMarket->setHistory(kCopper, 0, bigDay(60));
    sellBuy->resize(1000, 300);
    showPage(*sellBuy, copper);
    ASSERT_TRUE(loaded(*sellBuy));
    const PanelDrawing first = sellBuy->drawing();
    const int nums = sellBuy->nums();
    ASSERT_GT(nums, 0);
    ASSERT_LT(nums, 60) << "a page holds fewer rows than the day's 60 prices";
    EXPECT_NE(first.findText(QStringLiteral("7005.9")), nullptr);
    EXPECT_NE(first.findText(QStringLiteral("1.667%")), nullptr) << "each price holds a sixtieth of the day";
    auto click = [&](const QRectF& button) {
        QTest::mouseClick(sellBuy.get(), Qt::LeftButton, Qt::NoModifier, button.center().toPoint());
    };
    // On the first page the button must do nothing; an index below 0 would point in front of the
    // rows.
    click(sellBuy->previousPageButton());
    EXPECT_EQ(sellBuy->startIndex(), 0);
    int pages = 1;
    while (pages < 30) {
        const int before = sellBuy->startIndex();
        click(sellBuy->nextPageButton());
        // The start index counts table pages, not rows. A click that no longer moves it marks the
        // last page; the limit of 30 ends the loop if the button never stops.
        if (sellBuy->startIndex() == before) break;
        ++pages;
    }
    // The number of rows divided by the rows per page, rounded up. With 25 rows a page, for
    // example, (60 + 24) / 25 gives 3, the last page holding 10.
    EXPECT_EQ(pages, (60 + nums - 1) / nums);
    const PanelDrawing last = sellBuy->drawing();
    EXPECT_NE(last.findText(QStringLiteral("7000.0")), nullptr) << "the lowest price on the last page";
    EXPECT_EQ(last.findText(QStringLiteral("7005.9")), nullptr);
    click(sellBuy->previousPageButton());
    // The last page has index pages - 1, so one step back is pages - 2.
    EXPECT_EQ(sellBuy->startIndex(), pages - 2);
    sellBuy->actionPerformed(kActionRefresh, std::monostate{}, std::monostate{});
    EXPECT_EQ(sellBuy->startIndex(), 0) << "a reload starts at the first page";
}

TEST_F(DayTickPagesTest, ADayWithoutVolumeDrawsNoBarAndNoShare) {
    // Deals that add volume but carry no price: rows, yet nothing to scale by.
    std::vector<_tAcceptDailyHQ> day{{dayStamp(8, 59, 0), 0, 5000, kCopperClose, 0, 0, 0, 0, 0}};
    // The volume rises by one lot a deal while the price stays 0. The deals therefore share a
    // single row, and that row has no price to place it by.
    for (int n = 1; n <= 5; ++n) day.push_back({dayStamp(9, 0, n), n, 5000 + n, 0, 0, 0, 0, 0, 0});
    futuresMarket->setHistory(kCopper, 0, day);
    showPage(*sellBuy, copper);
    ASSERT_TRUE(loaded(*sellBuy));
    ASSERT_EQ(sellBuy->rows().size(), 1u);
    const PanelDrawing table = sellBuy->drawing();
    EXPECT_TRUE(table.lines().size() == 3u) << "only the three column rules";
    for (const auto& text : table.texts()) EXPECT_FALSE(text.text.endsWith('%')) << text.text.toStdString();
    QImage image(sellBuy->size(), QImage::Format_RGB32);
    // drawing() only lists what is to be painted. Rendering into an image also runs the painting
    // itself, which a zero in a scale or a share could upset.
    sellBuy->render(&image);

    showPage(*statistics, copper);
    ASSERT_TRUE(loaded(*statistics));
    ASSERT_EQ(statistics->rows().size(), 1u);
    const PanelDrawing ladder = statistics->drawing();
    EXPECT_TRUE(ladder.lines().empty()) << "no header bar and no ladder without a priced row";
    EXPECT_NE(ladder.findText(QStringLiteral("0 : 0")), nullptr) << "rows without a price take no part in the totals";
    statistics->render(&image);
}

TEST_F(DayTickPagesTest, TheStatisticsSwitchModeOnTheContextMenuAndKeepItAcrossReloads) {
    showPage(*statistics, copper);
    ASSERT_TRUE(loaded(*statistics));
    // The bars differ between the modes only by colour here, so the set of line colours tells
    // which mode was drawn without depending on where the bars lie.
    auto colours = [](const PanelDrawing& drawing) {
        std::set<QRgb> found;
        for (const auto& line : drawing.lines()) found.insert(line.color.rgb());
        return found;
    };
    const PanelDrawing openClose = statistics->drawing();
    EXPECT_TRUE(statistics->isKaiPing());
    EXPECT_NE(openClose.findText(QString::fromUtf8("开平比")), nullptr);
    EXPECT_TRUE(colours(openClose).count(CocoaColor::blueOnBlackColor().rgb())) << "a blue readable on black";
    EXPECT_FALSE(colours(openClose).count(QColor(Qt::red).rgb()));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 50), statistics->mapToGlobal(QPoint(50, 50)));
    // sendEvent delivers before it returns, so the drawing taken on the next line already belongs
    // to the other mode.
    QCoreApplication::sendEvent(statistics.get(), &menu);
    const PanelDrawing longShort = statistics->drawing();
    EXPECT_FALSE(statistics->isKaiPing());
    EXPECT_NE(longShort.findText(QString::fromUtf8("多空比")), nullptr);
    EXPECT_TRUE(colours(longShort).count(QColor(Qt::red).rgb()));
    EXPECT_FALSE(colours(longShort).count(CocoaColor::blueOnBlackColor().rgb()));
    showPage(*statistics, zinc);
    EXPECT_FALSE(statistics->isKaiPing()) << "the mode survives a product change";
}

TEST_F(DayTickPagesTest, AStatisticsPageTooLowForOneLadderRowDrawsTitleAndHeaderOnly) {
    showPage(*statistics, copper);
    ASSERT_TRUE(loaded(*statistics));
    for (const int height : {0, 40, 80, 110}) {
        SCOPED_TRACE(height);
        statistics->resize(600, height);
        const PanelDrawing drawing = statistics->drawing();
        for (const auto& line : drawing.lines()) EXPECT_DOUBLE_EQ(line.width, 10.0) << "only the header bar";
        // An image of height 0 is a null image and cannot be painted on, so it gets at least one
        // row while the page itself keeps its height of 0.
        QImage image(600, std::max(height, 1), QImage::Format_RGB32);
        statistics->render(&image);
    }
    statistics->resize(600, 400);
    const PanelDrawing drawing = statistics->drawing();
    EXPECT_GT(drawing.lines().size(), 10u) << "a ladder and its bars";
    EXPECT_NE(drawing.findText(QStringLiteral("7004.0")), nullptr) << "the ladder starts at the highest price";
    // The last price's mark leaves no ladder price half covered beside it.
    const auto texts = drawing.texts();
    // The last price's mark is recognised by its underlined font, the only thing that sets it
    // apart from the ladder's own prices in the list of texts.
    const auto mark = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.font.underline(); });
    ASSERT_NE(mark, texts.end());
    auto box = [](const PanelDrawing::Text& t) {
        const QFontMetricsF metrics(t.font);
        return QRectF(t.topLeft, QSizeF(metrics.horizontalAdvance(t.text), metrics.height()));
    };
    for (const auto& text : texts) {
        // Compares addresses, so the mark skips itself but not another text with the same words.
        // This works because the iterator points into the same vector that the loop walks.
        if (&text != &*mark) {
            EXPECT_FALSE(box(text).intersects(box(*mark))) << text.text.toStdString();
        }
    }
}

// A stock priced in thousands with two decimals: the ladder's axis moves right of the
// widest price so no price loses a digit, and the last price, above every deal of the day,
// is still marked (above the ladder).
TEST_F(DayTickPagesTest, WidePricesKeepEveryDigitAndTheLastPriceIsMarkedOffTheLadder) {
    constexpr int64_t kClose = 619900;  // 6199.00
    std::vector<_tAcceptDailyHQ> day{{dayStamp(8, 59, 0), 0, 5000, kClose, 0, 0, 0, 0, 0}};
    // The prices rise from 6199.02 to 6199.80 and the running volume ends at 400. The quote below
    // has the same volume, so it adds no deal, while its last price of 7000.00 lies far above the
    // ladder's top.
    for (int n = 1; n <= 40; ++n) day.push_back({dayStamp(9, 0, 0) + 3 * n, 10 * n, 5000 + n, kClose + 2 * n, 0, 1, 0, 2, 3});
    _tCurrentHQ quote;
    quote.CodeIndex = kBank;
    quote.UpdateTime = dayStamp(10, 0, 0);
    quote.Fore_Close_Price = kClose;
    quote.Open_Price = kClose;
    quote.Last_Price = 700000;  // 7000.00
    quote.Accept_Vol = 400;
    stockMarket->setQuote(quote);
    stockMarket->setHistory(kBank, 0, day);
    showPage(*statistics, bank);
    ASSERT_TRUE(loaded(*statistics));
    const PanelDrawing drawing = statistics->drawing();
    qreal axis = -1;
    for (const auto& line : drawing.lines()) {
        // The axis is picked out as an upright line of width 1 and more than 50 long; a line that
        // is shorter, wider or level is passed over. If none fits, axis stays -1 and the check
        // after the loop stops the test.
        if (line.width == 1.0 && line.line.x1() == line.line.x2() && line.line.length() > 50) axis = line.line.x1();
    }
    ASSERT_GT(axis, 0) << "the ladder's axis";
    int prices = 0;
    for (const auto& text : drawing.texts()) {
        static const QRegularExpression kPrice(QStringLiteral("^\\d{4}\\.\\d\\d$"));
        // Only full prices such as 6199.80 are measured. The underlined last price is left out
        // because it stands off the ladder and is checked by itself further down.
        if (!kPrice.match(text.text).hasMatch() || text.font.underline()) continue;
        ++prices;
        EXPECT_GE(text.topLeft.x(), 0) << text.text.toStdString();
        // The right edge is the left position plus the text's width in its own font. Between 0 and
        // the axis the price is wholly visible; past either bound a digit would be cut off or
        // covered.
        EXPECT_LE(text.topLeft.x() + QFontMetricsF(text.font).horizontalAdvance(text.text), axis)
            << text.text.toStdString();
    }
    // A price drawn with a digit missing would not match the pattern and would escape the checks
    // in the loop, so a minimum number of matches is asked for.
    EXPECT_GT(prices, 3);
    const auto texts = drawing.texts();
    const auto mark = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.font.underline(); });
    ASSERT_NE(mark, texts.end()) << "the last price is marked";
    EXPECT_EQ(mark->text, QStringLiteral("7000.00"));
    EXPECT_GE(mark->topLeft.x(), 0);
    // The blue of the open/close bars reads on black.
    for (const auto& line : drawing.lines()) EXPECT_GE(test::contrastOnBlack(line.color), 4.5);

    // So do the per-price page's volumes (and every other text of it).
    showPage(*sellBuy, bank);
    ASSERT_TRUE(loaded(*sellBuy));
    const PanelDrawing table = sellBuy->drawing();
    ASSERT_GT(table.texts().size(), 10u);
    for (const auto& text : table.texts()) EXPECT_GE(test::contrastOnBlack(text.color), 4.5) << text.text.toStdString();
}

}  // namespace
}  // namespace nuvela::panelstest
