// The connection front: every event of its clients reaches the page on screen on the GUI
// thread, in order and one at a time; the server clock follows the time-sync answers.
#include "FrontTestSupport.h"

#include "foundation/catalogue/APData.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TDateTime.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "support/ThreadCounter.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

namespace nuvela::sessiontest {
namespace {

using NetClientTest = FrontTest;

// Builds a request that is ready to send, with the codes added in the order given.
std::shared_ptr<TQuoteSetCodeV3> subscription(std::initializer_list<int32_t> codes) {
    auto request = std::make_shared<TQuoteSetCodeV3>();
    for (const int32_t code : codes) request->addCode(code);
    return request;
}

TEST_F(NetClientTest, EventsOfBothClientsReachTheShownPageOnTheGuiThreadInOrderOneAtATime) {
    // Counts the threads before a client is started, so the check at the end can tell whether all
    // of them are gone.
    const ThreadCounter threads;
    const auto futuresClient = frontFutures();
    const auto stockClient = frontStock();
    ASSERT_TRUE(futuresClient && stockClient);
    views.shown = &page;
    ASSERT_TRUE(front->sendRequest(0, subscription({9}), &page));
    ASSERT_TRUE(front->sendRequest(1, subscription({19}), &page));
    // A push made before the server knows the subscription might not reach the client, so both
    // sides are waited for first.
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({9}));
    ASSERT_TRUE(stockMarket->waitForSubscriptions({19}));

    constexpr int kPushes = 30;
    // The loop number travels as the second of the push, 0 to 29, which makes a lost, repeated or
    // swapped push visible: entry i must carry second i.
    for (int second = 0; second < kPushes; ++second) {
        futuresMarket->pushChanges(10, 0, second, {TSingleHQV3(9, QuoteFieldId::kLast, 100 + second)});
        stockMarket->pushChanges(10, 0, second, {TSingleHQV3(19, QuoteFieldId::kLast, 200 + second)});
    }
    // Both counts are awaited because the two clients' pushes may mix in any way; order is
    // promised, and checked, per client.
    ASSERT_TRUE(runUntil([&] {
        return page.seen("push", futuresClient.get()).size() == kPushes &&
               page.seen("push", stockClient.get()).size() == kPushes;
    }));

    for (const auto* client : {futuresClient.get(), stockClient.get()}) {
        const auto pushes = page.seen("push", client);
        for (int i = 0; i < kPushes; ++i) {
            EXPECT_EQ(pushes[i].second, i);
            EXPECT_EQ(pushes[i].codes, std::vector<int32_t>{client == futuresClient.get() ? 9 : 19});
        }
    }
    // Covers every recorded event, not just pushes: each ran on this thread, and a depth of 1
    // means that none was delivered from inside another.
    for (const auto& seen : page.seen()) {
        EXPECT_EQ(seen.thread, std::this_thread::get_id()) << seen.kind;
        EXPECT_EQ(seen.depth, 1) << seen.kind;
    }
    for (const auto& thread : views.askedOn) EXPECT_EQ(thread, std::this_thread::get_id());

    // Ending both clients ends every thread they and the front started.
    front->reset();
    EXPECT_TRUE(threads.waitForBaseline());
}

TEST_F(NetClientTest, APageGetsEventsOnlyWhileItIsShown) {
    RecordingPage other;
    const auto client = frontFutures();
    ASSERT_TRUE(client);
    ASSERT_TRUE(front->sendRequest(0, subscription({9}), &page));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({9}));

    views.shown = &page;
    futuresMarket->pushChanges(9, 30, 1, {TSingleHQV3(9, QuoteFieldId::kLast, 1)});
    ASSERT_TRUE(runUntil([&] { return page.seen("push").size() == 1; }));
    // The page is switched only after the first push has arrived. The shown page is looked up at
    // delivery, so an earlier switch could send that push to the other page.
    views.shown = &other;
    futuresMarket->pushChanges(9, 30, 2, {TSingleHQV3(9, QuoteFieldId::kLast, 2)});
    // Once the other page has the second push, that push has been delivered, and the first page's
    // count can be checked.
    ASSERT_TRUE(runUntil([&] { return other.seen("push").size() == 1; }));

    EXPECT_EQ(page.seen("push").size(), 1u);
    EXPECT_EQ(page.seen("push").front().second, 1);
    EXPECT_EQ(other.seen("push").front().second, 2);
}

TEST_F(NetClientTest, AWindowOverThePagesGetsQuoteEventsOnlyWhileRegistered) {
    RecordingPage window;
    const auto client = frontFutures();
    ASSERT_TRUE(client);
    ASSERT_TRUE(front->sendRequest(0, subscription({9}), &window));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({9}));

    views.shown = &page;
    front->addQuoteWindow(&window);
    front->addQuoteWindow(&window);  // held once
    futuresMarket->pushChanges(9, 30, 1, {TSingleHQV3(9, QuoteFieldId::kLast, 1)});
    ASSERT_TRUE(runUntil([&] { return page.seen("push").size() == 1 && window.seen("push").size() == 1; }));
    views.shown = nullptr;  // no page shown: the window still gets them
    futuresMarket->pushChanges(9, 30, 2, {TSingleHQV3(9, QuoteFieldId::kLast, 2)});
    ASSERT_TRUE(runUntil([&] { return window.seen("push").size() == 2; }));
    front->removeQuoteWindow(&window);
    views.shown = &page;
    futuresMarket->pushChanges(9, 30, 3, {TSingleHQV3(9, QuoteFieldId::kLast, 3)});
    // The page's second push is the third one sent, as no page was shown for the one before. Its
    // arrival shows that the third push was delivered, so the window's count of 2 means it was
    // skipped.
    ASSERT_TRUE(runUntil([&] { return page.seen("push").size() == 2; }));
    EXPECT_EQ(window.seen("push").size(), 2u);
    EXPECT_EQ(window.seen("push").back().second, 2);
}

TEST_F(NetClientTest, TheClockFollowsTimeSyncAnswersOnlyEvenWithNoPageShown) {
    // The two times lie 1000.5 days apart, so a clock set from the wrong source can't pass for the
    // right one. The fraction is the time of day: .25 is 06:00 and .75 is 18:00.
    constexpr double kSyncDays = 46000.25;
    constexpr double kPushedDays = 47000.75;
    const auto syncDate = TDateTime(kSyncDays).getNSDate();
    // Set before the logon, so that the first sync answer already carries this time.
    futuresMarket->setClock(kSyncDays);
    views.shown = nullptr;  // a page without quote traffic: events are dropped
    ASSERT_TRUE(frontFutures());
    ASSERT_TRUE(runUntil([&] { return APData::nowDateTime() == syncDate; }));

    views.shown = &page;
    futures.pushToAll(QuoteReplyFrames::serverClockPush(kPushedDays));
    // Waits until the pushed clock has reached the page; checking earlier would prove nothing, as
    // the push might still be on its way.
    ASSERT_TRUE(runUntil([&] { return !page.seen("server-clock").empty(); }));
    EXPECT_EQ(APData::nowDateTime(), syncDate);
    ASSERT_TRUE(runUntil([&] { return !page.seen("sync").empty(); }));  // the answers reach pages too
}

TEST_F(NetClientTest, AListenerIsHeldOnce) {
    // SetUp has already added this listener. The second add must leave one entry, so that a single
    // remove empties the list.
    front->addListener(&states);
    EXPECT_EQ(front->listeners(), std::vector<ConnectionStateListener*>{&states});
    front->removeListener(&states);
    EXPECT_TRUE(front->listeners().empty());
}

}  // namespace
}  // namespace nuvela::sessiontest
