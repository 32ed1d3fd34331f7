// The messages over real loopback sockets against the fake quote server: a user check
// opens the long connection, snapshots and subscriptions go out on it, pushes come back
// on it, history runs on a connection of its own, code tables reach the catalogue and
// the news list works.
#include "RecordingListener.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "platform/MainThread.h"
#include "platform/Timing.h"
#include "quote/TQuoteSyncTime.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/messages/TCodeTableReq.h"
#include "quote/messages/TQuoteHisEx.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/TServerSyncTime.h"
#include "quote/messages/TWebNeedCheckUser.h"
#include "quote/messages/Vesk2ShortConnEngine.h"
#include "support/FakeQuoteServer.h"
#include "support/ThreadCounter.h"
#include "support/protocol/FakeQuoteMarket.h"
#include "support/protocol/ProductRecordEncoder.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace nuvela {
namespace {

// Builds a small quote around one price: the previous close equals the last price, and the first
// level buys one below and sells one above it. For a last price of 2000 that is 1999 and 2001.
_tCurrentHQ quoteOf(int32_t code, int64_t last) {
    _tCurrentHQ quote;
    quote.CodeIndex = code;
    quote.UpdateTime = 45297LL * 86400 + 9 * 3600;
    quote.Fore_Close_Price = last;
    quote.Last_Price = last;
    quote.Accept_Vol = 100;
    quote.bspv[1] = {last - 1, 5, last + 1, 6};
    return quote;
}

// Gives each test a running fake server, a market attached to it and a client that points at its
// port. Tests act through the client, wait on the shared listener for the events, and then compare
// what the client received with what the market or server recorded.
class QuoteLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Timing timing;
        timing.connectTimeout = Millis(2000);
        timing.exchangeDeadline = Millis(5000);
        timing.idlePoll = Millis(10);
        Timing::set(timing);
        registerQuoteMessagePrototypes();
        // The server has to be running before newClient asks it for its port. If the start fails,
        // SetUp stops here with no client made, which is why TearDown checks the pointer.
        ASSERT_TRUE(server_.start());
        market_ = std::make_unique<FakeQuoteMarket>(server_);
        client_ = newClient("alice", "secret");
    }

    void TearDown() override {
        if (client_) {
            client_->shutdown();
            // The recorded events hold contexts that hold the client: let go of the cycle.
            client_->setListener(nullptr);
        }
        // The client goes first, then the market that was built on the server, then the server
        // itself. The thread count is checked last because it can return to its baseline only when
        // their threads have ended.
        client_.reset();
        market_.reset();
        server_.stop();
        Timing::reset();
        EXPECT_TRUE(threads_.waitForBaseline());
    }

    std::shared_ptr<Vesk3Client> newClient(const std::string& user, const std::string& password) {
        auto client = Vesk3Client::newClient();
        installSecondGenerationEngine(*client);
        auto account = std::make_shared<Vesk3Account>();
        account->set_host("127.0.0.1");
        account->set_port(server_.port());
        account->set_user(user);
        account->set_password(password);
        client->set_account(account);
        client->setListener(listener_);
        return client;
    }

    // The user check: accepted, its connection becomes the client's long connection.
    int logOn() {
        // The market will answer with token 4242 and result code 0. A test that needs pushes calls
        // logOn first, since it is the accepted check that leaves the client with a long
        // connection. The returned id of that connection, taken from the frame with opcode 205,
        // lets a test tell which connection later frames used; it is -1 if no such frame came.
        market_->setCheckUser(4242, 0);
        auto check = std::make_shared<TWebNeedCheckUser>();
        client_->sendRequest(check);
        EXPECT_TRUE(listener_->waitForEventOf(check.get()));
        EXPECT_EQ(check->_resCode(), 0);
        EXPECT_EQ(check->_token(), 4242);
        EXPECT_NE(client_->getMasterContext(), nullptr);
        const auto frame = server_.waitForFrame(205);
        return frame ? frame->connectionId : -1;
    }

    // Works for the request types that take product codes one at a time through addCode, here the
    // snapshot and the subscription.
    template <class Request>
    std::shared_ptr<Request> withCodes(std::initializer_list<int32_t> codes) {
        auto request = std::make_shared<Request>();
        for (const int32_t code : codes) request->addCode(code);
        return request;
    }

    // The baseline is taken before anything of the test starts, but after one thread has
    // come and gone: a sanitizer runtime starts a helper thread of its own at the first one.
    static ThreadCounter warmedUpCounter() {
        std::thread([] {}).join();
        return ThreadCounter();
    }

    ThreadCounter threads_ = warmedUpCounter();  // first member: before the server starts
    FakeQuoteServer server_;
    std::unique_ptr<FakeQuoteMarket> market_;
    std::shared_ptr<RecordingListener> listener_ = std::make_shared<RecordingListener>();
    std::shared_ptr<Vesk3Client> client_;
};

TEST_F(QuoteLoopbackTest, SnapshotSubscriptionAndPushesOnTheLongConnection) {
    // The last prices are 5000, 6000 and 300000, so a record filed under the wrong code would not
    // match the market's quote.
    for (const int32_t code : {5, 6, 300}) market_->setQuote(quoteOf(code, 1000 * code));
    const int longConnection = logOn();

    client_->sendRequest(withCodes<TQuoteReqPriceTable>({5, 6, 300}));
    client_->sendRequest(withCodes<TQuoteSetCodeV3>({5, 300}));
    const auto snapshots = listener_->waitFor<TQuoteReqPriceTable>(1);
    ASSERT_EQ(snapshots.size(), 1u);
    std::map<int64_t, TCurrentHQ> page;  // what a page would show
    for (const auto& record : snapshots[0]->currentHQArray()) page[record._currentHQ().CodeIndex] = record;
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[300]._currentHQ(), market_->quote(300));
    // Sending a request does not wait for the server to handle it. Without this wait the push
    // below could be made before the market knows the subscription, and would then reach nobody.
    ASSERT_TRUE(market_->waitForSubscriptions({5, 300}));
    EXPECT_EQ(server_.waitForFrame(123)->connectionId, longConnection);
    EXPECT_EQ(server_.waitForFrame(209)->connectionId, longConnection);
    EXPECT_EQ(market_->subscriptions(longConnection), (std::set<int32_t>{5, 300}));

    // Product 6 is in the snapshot but not in the subscription. Its record is kept here to show
    // later that the push, which names it too, left it alone.
    const auto before6 = page[6]._currentHQ();
    EXPECT_EQ(market_->pushChanges(10, 15, 30, {TSingleHQV3(5, QuoteFieldId::kLast, 5077), TSingleHQV3(6, QuoteFieldId::kLast, 1),
                                                TSingleHQV3(300, QuoteFieldId::kVolume, -1)}),
              1);
    const auto pushes = listener_->waitFor<TQuoteZipHQV3>(1);
    ASSERT_EQ(pushes.size(), 1u);
    // A push carries a field id and a value for each item but one time for them all, so the time
    // is taken from the push and applied with each item. The day is not in the push: it stays the
    // one from the snapshot, which gives day 45297 plus 36930 seconds for 10:15:30.
    for (const auto& item : pushes[0]->_hqs()) {
        page[item._codeIndex()].resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), pushes[0]->_hour(),
                                                        pushes[0]->_minute(), pushes[0]->_second());
    }
    EXPECT_EQ(pushes[0]->_hqs().size(), 2u);  // product 6 is not subscribed
    EXPECT_EQ(page[5]._currentHQ().Last_Price, 5077);
    EXPECT_EQ(page[5]._currentHQ().UpdateTime, 45297LL * 86400 + 10 * 3600 + 15 * 60 + 30);
    // The pushed volume was -1, all 32 bits set. Volumes are widened as unsigned numbers, so the
    // page holds 4294967295.
    EXPECT_EQ(page[300]._currentHQ().Accept_Vol, 4294967295);
    EXPECT_EQ(page[6]._currentHQ(), before6);
    EXPECT_EQ(page[5]._currentHQ(), market_->quote(5));  // the client and the market agree

    // Whole quotes are filtered by subscription as well: two codes are offered and the one record
    // that arrives is product 5.
    EXPECT_EQ(market_->pushQuotes({5, 6}), 1);
    const auto quotes = listener_->waitFor<TQuotePriceTableRes>(1);
    ASSERT_EQ(quotes.size(), 1u);
    ASSERT_EQ(quotes[0]->_hqs().size(), 1u);
    EXPECT_EQ(quotes[0]->_hqs()[0]._currentHQ(), market_->quote(5));
}

TEST_F(QuoteLoopbackTest, GeneratedPushesCarryOnlySubscribedProducts) {
    for (const int32_t code : {5, 6}) market_->setQuote(quoteOf(code, 2000));
    logOn();
    client_->sendRequest(withCodes<TQuoteSetCodeV3>({5}));
    ASSERT_TRUE(market_->waitForSubscriptions({5}));
    market_->startGenerator(Millis(10));
    const auto pushes = listener_->waitFor<TQuoteZipHQV3>(3);
    // The generator must stand still before the quotes are read below. More than three pushes may
    // have arrived by then, so the count is checked as a minimum.
    market_->stopGenerator();
    ASSERT_GE(pushes.size(), 3u);
    for (const auto& push : pushes) {
        for (const auto& item : push->_hqs()) EXPECT_EQ(item._codeIndex(), 5);
    }
    EXPECT_EQ(market_->quote(6), quoteOf(6, 2000));
    // Product 5 must have moved away from its starting quote, which shows that the pushes came
    // from real changes in the market, while product 6 still equals its own.
    EXPECT_NE(market_->quote(5), quoteOf(5, 2000));
}

TEST_F(QuoteLoopbackTest, SubscriptionsAreNotRepeatedOnTheSameConnection) {
    market_->setQuote(quoteOf(5, 2000));
    logOn();
    client_->sendRequest(withCodes<TQuoteSetCodeV3>({5, 7}));
    client_->sendRequest(withCodes<TQuoteSetCodeV3>({7, 5}));
    client_->sendRequest(withCodes<TQuoteSetCodeV3>({5, 8}));
    // The second request names the same codes in another order, and the third adds just 8 to them.
    // The market must end up with all three codes after two subscription frames.
    ASSERT_TRUE(market_->waitForSubscriptions({5, 7, 8}));
    client_->sendRequest(std::make_shared<TQuoteSyncTime>());  // behind them in the queue
    // The sync request was queued last, so its answer means the subscriptions before it have been
    // written or dropped. Counting frames without it could miss a repeated one that was still on
    // its way.
    ASSERT_EQ(listener_->waitFor<TQuoteSyncTime>(1).size(), 1u);
    EXPECT_EQ(server_.framesWithOpcode(209).size(), 2u);  // the second request had nothing new
}

TEST_F(QuoteLoopbackTest, ClockAnswersAndPushes) {
    // Quarters and halves are exact in binary, so the clock values can be compared for equality
    // after their trip over the wire.
    market_->setClock(45000.25);
    logOn();
    client_->sendRequest(std::make_shared<TQuoteSyncTime>());
    const auto syncs = listener_->waitFor<TQuoteSyncTime>(1);
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0]->_time(), 45000.25);

    // The clock is moved before the push so that the pushed value cannot be mistaken for the
    // earlier answer.
    market_->setClock(45000.5);
    EXPECT_GE(market_->pushServerClock(), 1);
    const auto pushed = listener_->waitFor<TServerSyncTime>(1);
    ASSERT_EQ(pushed.size(), 1u);
    ASSERT_TRUE(pushed[0]->_time());
    EXPECT_EQ(pushed[0]->_time()->_value(), 45000.5);
}

// The time of a bar is its index in the series, so the times in a reply show directly which items
// were picked. The other values are the same in all bars.
std::vector<_tKLine> bars(int count) {
    std::vector<_tKLine> series;
    for (int i = 0; i < count; ++i) series.push_back(_tKLine{i, 10, 12, 9, 11, 0, 1, 11, 10, 0});
    return series;
}

TEST_F(QuoteLoopbackTest, HistoryArrivesOnItsOwnConnection) {
    market_->setHistory(5, 4, bars(10));
    const int longConnection = logOn();
    auto history = std::make_shared<TQuoteHisV3>();
    history->set_codeIndex(5);
    history->set_hisKind(4);
    // With a negative begin, the end is a count from the newest item back. Three of ten bars are
    // those at 7, 8 and 9, so the reply's offset is 7.
    history->set_beginIndex(-1);  // the newest three
    history->set_endIndex(3);
    client_->sendRequest(history);
    ASSERT_TRUE(listener_->waitForEventOf(history.get()));
    EXPECT_TRUE(history->isSuccess());
    EXPECT_EQ(history->_resp_offset(), 7);
    ASSERT_EQ(history->_resp_klines().size(), 3u);
    EXPECT_EQ(history->_resp_klines()[0]._data().time, 7);
    EXPECT_EQ(history->_resp_klines()[2]._data().time, 9);
    const auto frame = server_.waitForFrame(110);
    ASSERT_TRUE(frame);
    // The history frame must not share the connection of the user check, although that one is open
    // and usable.
    EXPECT_NE(frame->connectionId, longConnection);
}

TEST_F(QuoteLoopbackTest, HistoryRangesWithoutLogon) {
    market_->setHistory(5, 4, bars(10));
    client_->setHost("127.0.0.1", server_.port());  // no user check, no long connection
    // A server may count the newest items a negative begin asks for as asked, or from the
    // item `end` places before the newest (one more); a range is counted alike either way,
    // unless the server cuts it.
    struct Case {
        HistoryCounting counting;
        int32_t begin, end;
        int32_t offset;
        std::vector<int64_t> times;
    };
    // With ten bars, -1 and 3 give offset 10 - 3 = 7 when counted as asked, but 9 - 3 = 6 and four
    // bars when counted inclusively. Otherwise both ends of a range belong to it, so 2 to 4 is
    // three bars, and an end past the series is cut to what exists. Begin and end both 0 mean the
    // whole series. A begin past the end gives no bars and the offset 10. In the last row,
    // dropping the end item leaves 2 to 8, and the limit of three leaves 2, 3 and 4.
    const Case cases[] = {
        {HistoryCounting::AsAsked, 0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {HistoryCounting::AsAsked, 2, 4, 2, {2, 3, 4}},
        {HistoryCounting::AsAsked, 8, 20, 8, {8, 9}},
        {HistoryCounting::AsAsked, -1, 3, 7, {7, 8, 9}},
        {HistoryCounting::AsAsked, -1, 20, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {HistoryCounting::AsAsked, 12, 15, 10, {}},
        {HistoryCounting::Inclusive, -1, 3, 6, {6, 7, 8, 9}},
        {HistoryCounting::Inclusive, -1, 9, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {HistoryCounting::Inclusive, 2, 4, 2, {2, 3, 4}},
        {HistoryCounting::Inclusive, 0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // A range cut to its first 3 items (the newest items to the newest 3), or without its
        // end item; the whole series stays whole.
        {HistoryCounting::firstItems(3), 2, 8, 2, {2, 3, 4}},
        {HistoryCounting::firstItems(3), -1, 5, 7, {7, 8, 9}},
        {HistoryCounting::firstItems(3), 0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {HistoryCounting::EndExclusive, 2, 4, 2, {2, 3}},
        {HistoryCounting::EndExclusive, 8, 20, 8, {8, 9}},
        {HistoryCounting::EndExclusive, 4, 4, 4, {}},
        {HistoryCounting::EndExclusive, -1, 3, 7, {7, 8, 9}},
        {HistoryCounting{false, 3, true}, 2, 4, 2, {2, 3}},
        {HistoryCounting{false, 3, true}, 2, 9, 2, {2, 3, 4}},
    };
    // One client serves all the cases, and the counting is switched before each request goes out.
    // Waiting for the reply within the loop keeps a case from being answered under the rule of the
    // next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.begin << ".." << c.end << ", " << c.counting);
        market_->setHistoryCounting(c.counting);
        auto history = std::make_shared<TQuoteHisV3>();
        history->set_codeIndex(5);
        history->set_hisKind(4);
        history->set_beginIndex(c.begin);
        history->set_endIndex(c.end);
        client_->sendRequest(history);
        ASSERT_TRUE(listener_->waitForEventOf(history.get()));
        EXPECT_EQ(history->_resp_offset(), c.offset);
        std::vector<int64_t> times;
        for (const auto& bar : history->_resp_klines()) times.push_back(bar._data().time);
        EXPECT_EQ(times, c.times);
    }
    // None of the history connections may have been taken as the long connection.
    EXPECT_EQ(client_->getMasterContext(), nullptr);
}

// A day that grows while it is asked: during each request of the day's deals the product
// deals three times; the answer holds those deals and each was pushed to the subscriber as
// the change it made.
TEST_F(QuoteLoopbackTest, ADayThatGrowsGainsDealsDuringEveryRequestAndPushesEachOfThem) {
    market_->setQuote(quoteOf(5, 1000));
    // Item 0 is an entry at 08:00 with no volume. The ten deals follow as items 1 to 10, one
    // second apart from 09:00:01, with a total volume that grows by 2 each time. This is why the
    // first request below begins at 1.
    std::vector<_tAcceptDailyHQ> day{{45297LL * 86400 + 8 * 3600, 0, 500, 1000, 0, 0, 0, 0, 0}};
    for (int n = 1; n <= 10; ++n) day.push_back({45297LL * 86400 + 9 * 3600 + n, 2LL * n, 500 + n, 1000 + n, 0, 1, 1, 2, 3});
    market_->setHistory(5, 0, day);
    logOn();
    client_->sendRequest(withCodes<TQuoteSetCodeV3>({5}));
    // The subscription must be in place before the day starts to grow, or the pushes for the first
    // deals would be lost and the count of six below could not be reached.
    ASSERT_TRUE(market_->waitForSubscriptions({5}));
    market_->setDayGrowth(3);
    // Asks for a range of the day's deals, waits for the reply and returns the plain records. The
    // reply must give the asked begin as its offset, even when it holds no deals. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    const auto ask = [this](int32_t begin, int32_t end) {
        auto history = std::make_shared<TQuoteHisV3>();
        history->set_codeIndex(5);
        history->set_hisKind(0);
        history->set_beginIndex(begin);
        history->set_endIndex(end);
        client_->sendRequest(history);
        EXPECT_TRUE(listener_->waitForEventOf(history.get()));
        std::vector<_tAcceptDailyHQ> deals;
        for (const auto& deal : history->_resp_deals()) deals.push_back(deal._data());
        EXPECT_EQ(history->_resp_offset(), begin);
        return deals;
    };
    const std::vector<_tAcceptDailyHQ> first = ask(1, 1500);
    ASSERT_EQ(first.size(), 13u) << "the ten deals set and the three made meanwhile";
    EXPECT_TRUE(std::equal(day.begin() + 1, day.end(), first.begin()));
    // The first reply covered items 1 to 13, so the next request begins at 14. The three deals
    // made while it is served are items 14 to 16.
    const std::vector<_tAcceptDailyHQ> second = ask(14, 1513);
    ASSERT_EQ(second.size(), 3u) << "three more";
    // Joins the deals made during the two requests: the last three of the first reply and the
    // three of the second. The first of them is compared with the last deal set up by the test, at
    // 09:00:10, so the six run from 09:00:11 to 09:00:16.
    std::vector<_tAcceptDailyHQ> made(first.begin() + 10, first.end());
    made.insert(made.end(), second.begin(), second.end());
    for (std::size_t k = 0; k < made.size(); ++k) {
        const _tAcceptDailyHQ& before = k == 0 ? day.back() : made[k - 1];
        EXPECT_EQ(made[k].time, before.time + 1);
        EXPECT_GT(made[k].acceptVol, before.acceptVol);
    }

    const auto pushes = listener_->waitFor<TQuoteZipHQV3>(6);
    ASSERT_EQ(pushes.size(), 6u) << "one push a deal";
    for (std::size_t k = 0; k < made.size(); ++k) {
        SCOPED_TRACE(k);
        std::map<int32_t, int64_t> fields;
        // The items of one push are collected by field id, since their order does not matter. A
        // field missing from the push would read as 0 here and fail against the deal's own value.
        for (const auto& item : pushes[k]->_hqs()) fields[item._hqType()] = item.widenedValue();
        EXPECT_EQ(fields[QuoteFieldId::kVolume], made[k].acceptVol);
        EXPECT_EQ(fields[QuoteFieldId::kLast], made[k].newPrice);
        EXPECT_EQ(fields[QuoteFieldId::kOpenInterest], made[k].HoldVol);
        // A push holds just the time of day, so the day is taken off the deal's time before the
        // two are compared.
        EXPECT_EQ(pushes[k]->_hour() * 3600 + pushes[k]->_minute() * 60 + pushes[k]->_second(), made[k].time % 86400);
    }
    EXPECT_EQ(market_->quote(5)->Accept_Vol, made.back().acceptVol);

    // With growth off, a request that begins behind the last item, 16, must come back empty and
    // must not make new deals.
    market_->setDayGrowth(0);
    EXPECT_TRUE(ask(17, 1516).empty()) << "a day that stands still";
}

ProductPtr product(uint32_t code, const std::string& alias) {
    auto p = std::make_shared<ProductCodeV3>();
    p->setCodeIndex(code);
    p->setMarket(1);
    p->setName(alias);
    p->setAlias(alias);
    p->setDot(0);
    p->setValid(true);
    return p;
}

TEST_F(QuoteLoopbackTest, CodeTableDataReachesTheCatalogueMerge) {
    // Takes the place of the GUI thread's queue: work posted to the main thread waits here until
    // runUntil below runs it on the test's own thread.
    MainThreadQueue gui;
    gui.install();
    auto& catalogue = CodeTableV3::getInstance();
    catalogue.setArchivesDeferred(true);
    catalogue.loadMarketInfoXml();
    // The market holds version 8 with two products, and the request below names version 7, so
    // there is newer data to send.
    market_->setCodeTable({"FutureTable.dat", 8, true, 0, 2, ProductRecordEncoder::encode({product(901, "zz901"), product(902, "zz902")})});
    logOn();

    // The code-table contract, run on the GUI thread as the login does.
    class MergeOnGuiThread : public Vesk3EventListener {
    public:
        void onEvent(std::shared_ptr<Vesk3Event> event) override {
            const auto table = std::dynamic_pointer_cast<TCodeTableReq>(event->getContext()->getRequest());
            if (!table) return;
            // The lambda holds its own shared pointer to the reply, which keeps the data alive
            // until the queue gets round to it. A reply with an error, no products or no data
            // leaves the catalogue untouched.
            MainThread::post([table] {
                if (table->_resp_err() != 0 || table->_resp_codeNum() <= 0 || table->_resp_data().empty()) return;
                CodeTableV3::getInstance().updateCodeTableV3(table->_resp_fileName(), table->_resp_version(),
                                                             table->_resp_isAll(), table->_resp_codeNum(),
                                                             table->_resp_data());
            });
        }
    };
    // The listener is replaced after logOn, because logOn waits for its event on the recording
    // listener.
    client_->setListener(std::make_shared<MergeOnGuiThread>());
    auto request = std::make_shared<TCodeTableReq>();
    request->set_req_fileName("FutureTable.dat");
    request->set_req_version(7);
    client_->sendRequest(request);
    EXPECT_TRUE(gui.runUntil([&] { return catalogue.getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kFutures, 902) != nullptr; },
                             Millis(5000)));
    const auto found = catalogue.getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kFutures, 901);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Alias(), "zz901");
    // The catalogue must have taken over the version of the reply, 8, and not the 7 that was asked
    // with.
    EXPECT_EQ(catalogue.FileVersion(), 8u);
    const auto sent = server_.waitForFrame(107);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->packageType, 16);
}

TEST_F(QuoteLoopbackTest, NewsCheckAndList) {
    // A refused check keeps no long connection: its socket is closed after the answer.
    market_->setCheckUser(0, 3);
    auto refused = std::make_shared<TWebNeedCheckUser>();
    client_->sendRequest(refused);
    ASSERT_TRUE(listener_->waitForEventOf(refused.get()));
    EXPECT_EQ(refused->_resCode(), 3);
    EXPECT_EQ(client_->getMasterContext(), nullptr);
    const auto checkFrame = server_.waitForFrame(205);
    ASSERT_TRUE(checkFrame);
    EXPECT_TRUE(server_.waitForPeerClose(checkFrame->connectionId));

    TServersideNews first;
    first.set_newsKind(3);
    first.set_newsTime(1700000000);
    first.set_title("\xE6\x96\xB0\xE9\x97\xBB one");
    first.set_url("/n/1.html");
    // The second item is a copy with another time and title, so the two replies can be told apart
    // by those fields alone.
    TServersideNews second = first;
    second.set_newsTime(1700000060);
    second.set_title("two");
    market_->setNews({first, second});

    // The list is asked for after the refused check, while the client has no long connection, and
    // it must still be answered. The condition text and the category are expected back in the
    // reply as they were sent.
    auto list = std::make_shared<TQuoteHisEx>();
    _tQuoteAlias2 category;
    category.mar = 3;
    list->set_code(TQuoteAlias2(category));
    list->set_hisKind(TQuoteHisEx::kKindNews);
    list->set_condition("reqkind=his,reqoffset=10000001-10000351,klinetimes=1");
    client_->sendRequest(list);
    ASSERT_TRUE(listener_->waitForEventOf(list.get()));
    EXPECT_TRUE(list->isSuccess());
    ASSERT_TRUE(list->_resp_data());
    ASSERT_EQ(list->_resp_data()->size(), 2u);
    EXPECT_EQ(list->_resp_data()->at(0)._title(), "\xE6\x96\xB0\xE9\x97\xBB one");
    EXPECT_EQ(list->_resp_data()->at(1)._newsTime(), 1700000060u);
    EXPECT_EQ(list->_resp_condition(), "reqkind=his,reqoffset=10000001-10000351,klinetimes=1");
    EXPECT_EQ(list->_resp_code()._qa2().mar, 3);
}

TEST_F(QuoteLoopbackTest, UnreachableNewsServerGivesOneFailureEvent) {
    // The account is copied before its port is changed, so the object the client was set up with
    // stays as it was. The new port has no server behind it.
    auto account = std::make_shared<Vesk3Account>(*client_->getAccount());
    account->set_port(FakeQuoteServer::unusedPort());
    client_->set_account(account);
    auto list = std::make_shared<TQuoteHisEx>();
    list->set_hisKind(TQuoteHisEx::kKindNews);
    client_->sendRequest(list);
    ASSERT_TRUE(listener_->waitForEventOf(list.get()));
    // A failed connection must still end in an event for the request, marked as a transport
    // failure and without a list, so that a waiting caller is not left hanging. The recorded count
    // shows that it was reported once.
    EXPECT_EQ(list->getErrorCode(), Vesk3Request::kTransportFailure);
    EXPECT_FALSE(list->_resp_data());
    EXPECT_EQ(listener_->requestsOf<TQuoteHisEx>().size(), 1u);
}

}  // namespace
}  // namespace nuvela
