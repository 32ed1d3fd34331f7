// The long connection: a successful logon's socket carries the queued requests out and
// every frame the server sends back in, keeps itself alive when idle, and ends cleanly.
#include "EngineTestSupport.h"

#include "quote/TQuoteSyncTime.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3PrototypeTable.h"
#include "quote/Vesk3RequestBuffer.h"
#include "quote/Vesk3ResponseEvent.h"
#include "support/FrameReader.h"
#include "support/ThreadCounter.h"

namespace nuvela::enginetest {
namespace {

// Reads one dword from each frame through a reader of its own and keeps the input order, so
// comparing the result with a list checks order and content together.
std::vector<uint32_t> valuesOf(const std::vector<InboundFrame>& frames) {
    std::vector<uint32_t> values;
    for (const auto& frame : frames) values.push_back(FrameReader(frame).readDWord());
    return values;
}

// Makes pushed frames with kPushOpCode parseable for the time of each test. kUnknownOpCode is left
// unregistered here, and one test depends on that.
class LongConnectionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The factory builds a new ValueRequest on every call instead of sharing one. Two pushed
        // frames therefore keep separate answers, such as 77 and 78, rather than the second
        // overwriting the first.
        Vesk3PrototypeTable::registerPrototype(kPushOpCode, [] { return std::make_shared<ValueRequest>(kPushOpCode, 0); });
    }
    void TearDown() override {
        // The prototype stays registered until the base tear-down is through. The table is a
        // process-wide instance, so without the removal after it the entry would leak into later
        // tests.
        EngineTest::TearDown();
        Vesk3PrototypeTable::getInstance().unregisterPrototype(kPushOpCode);
    }
};

TEST_F(LongConnectionTest, LogonSocketCarriesQueuedRequestsInOrderAndTheyGetNoEventOfTheirOwn) {
    auto queuedListener = recordingListener("queued");
    for (uint32_t value : {1u, 2u, 3u}) {
        auto request = queuedRequest(value);
        request->setListener(queuedListener);
        client->sendRequest(request);  // no long connection yet: they wait in the queue
    }
    // All three are still held: sending a queued request does not open a connection by itself.
    EXPECT_EQ(client->getRequestBuffer().size(), 3u);

    auto logonListener = recordingListener("logon");
    server.answerWith(kLogonOpCode, logonAnswer(0));
    auto logon = std::make_shared<LogonRequest>();
    logon->setListener(logonListener);
    client->sendRequest(logon);
    // Requests 4 and 5 are sent only once a master exists, so the five values cover both the
    // backlog from before the logon and requests queued on a live connection.
    ASSERT_TRUE(eventually([&] { return client->getMasterContext() != nullptr; }));
    for (uint32_t value : {4u, 5u}) client->sendRequest(queuedRequest(value));

    const auto frames = server.waitForFrames(5, kQueuedOpCode);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(valuesOf(frames), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    // The logon frame's connection id is the reference: the queued frames must have come over that
    // same socket, not merely over some single socket.
    const int logonConnection = server.framesWithOpcode(kLogonOpCode).at(0).connectionId;
    for (const auto& frame : frames) EXPECT_EQ(frame.connectionId, logonConnection);
    EXPECT_EQ(server.connectionCount(), 1);
    // Only the logon produced an event, delivered to its own listener first and to the client
    // listener second. Five requests written to the socket added no entry.
    EXPECT_EQ(deliveries->entries(), (std::vector<std::string>{"logon", "client"}));
    EXPECT_EQ(queuedListener->count(), 0u);
}

TEST_F(LongConnectionTest, EveryFrameIsParsedByANewRequestAndReachesOnlyTheClientListener) {
    const int connection = logOn(client);
    ASSERT_NE(connection, 0);
    ASSERT_TRUE(clientListener->waitForCount(1));  // the logon's own event

    ASSERT_TRUE(server.pushFrame(connection, valueFrame(kPushOpCode, 77)));
    ASSERT_TRUE(server.pushFrame(connection, valueFrame(kPushOpCode, 78)));
    // Three events: the logon's plus one for each of the two pushes.
    ASSERT_TRUE(clientListener->waitForCount(3));

    const auto pushes = clientListener->requestsOfType<ValueRequest>();
    ASSERT_EQ(pushes.size(), 2u);
    // Distinct objects, so a listener may keep the first push without seeing it change when the
    // second arrives.
    EXPECT_NE(pushes[0], pushes[1]);
    EXPECT_EQ(pushes[0]->answer(), 77u);
    EXPECT_EQ(pushes[1]->answer(), 78u);
    EXPECT_EQ(pushes[0]->getListener(), nullptr);
    // Index 0 is the logon's event, so index 1 is the first push.
    const auto pushEvent = clientListener->events().at(1);
    // A pushed frame comes as another event type than the reply of a short exchange, which does
    // cast to Vesk3ResponseEvent. Listeners that cast must allow for both.
    EXPECT_EQ(std::dynamic_pointer_cast<Vesk3ResponseEvent>(pushEvent), nullptr);
    EXPECT_NE(clientListener->threads().at(1), std::this_thread::get_id());
    // The event's context leads back to the long connection itself, so a listener can tell which
    // socket the frame came in on.
    EXPECT_EQ(pushEvent->getContext()->getConnection(), client->getMasterContext()->getConnection());
}

TEST_F(LongConnectionTest, UnknownOpcodeIsLoggedAndSkippedAndTheNextFrameIsStillDelivered) {
    LogCapture log;
    const int connection = logOn(client);
    ASSERT_NE(connection, 0);
    ASSERT_TRUE(clientListener->waitForCount(1));

    ASSERT_TRUE(server.pushFrame(connection, valueFrame(kUnknownOpCode, 1)));
    ASSERT_TRUE(server.pushFrame(connection, valueFrame(kPushOpCode, 2)));
    // Two events: the logon's and the second push's. The unknown frame must not add one, which the
    // single ValueRequest found below confirms.
    ASSERT_TRUE(clientListener->waitForCount(2));

    // The whole message has to match, the opcode number included, so a change to the log text
    // breaks this check.
    EXPECT_EQ(log.countEqual("warning: unknow response with opcode:999 !"), 1u);
    const auto pushes = clientListener->requestsOfType<ValueRequest>();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0]->answer(), 2u);
    // An unknown opcode costs one frame and not the connection: the master is still set.
    EXPECT_NE(client->getMasterContext(), nullptr);
}

TEST_F(LongConnectionTest, FirstKeepAliveGoesOutAtTheFirstIdleMomentWithoutWaitingForTheInterval) {
    Timing timing = scaledTiming();
    // With a minute between keep-alives, one that arrives during this test cannot have been caused
    // by the interval running out.
    timing.keepAliveInterval = Millis(60000);
    Timing::set(timing);
    client->setKeepAliveEnabled(true);
    const int connection = logOn(client);
    ASSERT_NE(connection, 0);

    const auto first = server.waitForFrame(TQuoteSyncTime::kOpCode);
    ASSERT_TRUE(first.has_value());
    // The first four bytes hold the body length, low byte first: 0x0B is 11, counted from offset
    // 10, which gives 21 bytes in all. The opcode 0x78, or 120, stands at offset 10, and the last
    // eight bytes are the payload, all zero in a request.
    const Bytes expected{0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x78, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(first->bytes, expected);
    EXPECT_EQ(first->connectionId, connection);
    // Many idle pauses later there is still only the one.
    client->sendRequest(queuedRequest(1));
    // The arrival of an ordinary request shows that the send loop is still running, so the missing
    // second keep-alive is not just the silence of a dead connection.
    ASSERT_EQ(server.waitForFrames(1, kQueuedOpCode).size(), 1u);
    std::this_thread::sleep_for(timing.idlePoll * 10);
    EXPECT_EQ(server.framesWithOpcode(TQuoteSyncTime::kOpCode).size(), 1u);
}

TEST_F(LongConnectionTest, LaterKeepAlivesAreSpacedByTheIntervalAndTheirAnswersCarryTheServerClock) {
    // The value has an exact binary form, so it survives the trip as a double and can be compared
    // with plain equality below.
    const double serverTime = 45000.5;
    server.answerWith(TQuoteSyncTime::kOpCode, FrameBuilder(TQuoteSyncTime::kOpCode).writeDouble(serverTime).build());
    client->setKeepAliveEnabled(true);
    const int connection = logOn(client);
    ASSERT_NE(connection, 0);

    const auto syncs = server.waitForFrames(3, TQuoteSyncTime::kOpCode);
    // More than three may have come in by now, hence "at least". The loop below checks every gap
    // that was collected.
    ASSERT_GE(syncs.size(), 3u);
    // Each no sooner than an interval after the one before (a little slack: the client
    // measures when it queues, the server when the bytes arrive).
    const auto slack = Millis(30);
    // Starts at 1 because each frame is compared with its predecessor. The first has none, and it
    // is not bound to the interval anyway.
    for (std::size_t i = 1; i < syncs.size(); ++i)
        EXPECT_GE(syncs[i].arrival - syncs[i - 1].arrival, Timing::current().keepAliveInterval - slack) << i;

    // The answers come back as new time-sync requests carrying the server's clock.
    ASSERT_TRUE(eventually([&] { return !clientListener->requestsOfType<TQuoteSyncTime>().empty(); }));
    // An answer without a time would hold an empty optional, which never equals a number, so this
    // also checks that the field was read.
    EXPECT_EQ(clientListener->requestsOfType<TQuoteSyncTime>().at(0)->_time(), serverTime);
}

TEST_F(LongConnectionTest, NoKeepAliveForAClientWithoutTheFlag) {
    const int connection = logOn(client);
    ASSERT_NE(connection, 0);
    // Proves the connection carries requests before the silence is measured.
    client->sendRequest(queuedRequest(1));
    ASSERT_EQ(server.waitForFrames(1, kQueuedOpCode).size(), 1u);
    // Three intervals leave room for the first idle moment and for later repeats, so a keep-alive
    // sent in spite of the missing flag would show up.
    std::this_thread::sleep_for(Timing::current().keepAliveInterval * 3);
    EXPECT_TRUE(server.framesWithOpcode(TQuoteSyncTime::kOpCode).empty());
}

// One way for a long connection to end without the client wanting it. The name becomes the test's
// suffix, and the function acts on the connection that has just logged on.
struct EndCase {
    const char* name;
    std::function<void(FakeQuoteServer& server, int connection)> end;
};

const EndCase kEnds[] = {
    {"ServerCloses", [](FakeQuoteServer& server, int connection) { server.closeConnection(connection); }},
    {"FrameTooShortForItsHeader",
     [](FakeQuoteServer& server, int connection) {
         // The opcode is part of the body, so a length of 0 leaves no room for it. The server
         // keeps its side open here: the client has to end the connection on its own.
         server.sendRaw(connection, Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // body length 0
     }},
    {"FrameCutShort",
     [](FakeQuoteServer& server, int connection) {
         Bytes frame = valueFrame(kPushOpCode, 5);
         // The whole frame is 17 bytes, a 13-byte header and a dword, so the header arrives intact
         // and two bytes of the value are missing.
         frame.resize(15);
         server.sendRaw(connection, frame);
         // Makes the gap final. With the socket left open, the reader could simply go on waiting
         // for the last two bytes.
         server.closeConnection(connection);
     }},
};

class LongConnectionEndTest : public LongConnectionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LongConnectionEndTest, EndsWithMasterClearedSocketClosedLoopsJoinedLoggedAndReported) {
    LogCapture log;
    std::mutex mutex;
    std::vector<bool> ends;
    // The handler is called from one of the client's threads while the test reads the list, hence
    // the mutex around both.
    client->setLongConnectionEndedHandler([&](bool deliberate) {
        std::lock_guard<std::mutex> lock(mutex);
        ends.push_back(deliberate);
    });
    const int connection = logOn(client);
    ASSERT_NE(connection, 0);
    ASSERT_TRUE(clientListener->waitForCount(1));
    const std::size_t eventsBefore = clientListener->count();

    GetParam().end(server, connection);

    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !ends.empty();
    }));
    // Checked without waiting: by the time the handler runs, the master must already be cleared
    // and the closing line logged. Calling the handler earlier would make these two lines fail.
    EXPECT_EQ(client->getMasterContext(), nullptr);
    EXPECT_TRUE(log.contains("long connection (127.0.0.1:" + std::to_string(server.port()) + ") closed!"));
    EXPECT_TRUE(eventually([&] { return !server.connection(connection)->open(); }));
    // With the threads joined, a second call of the handler would already be in the list. The
    // check below therefore proves one end, and that a later shutdown does not report the same
    // connection again.
    client->shutdown();
    std::lock_guard<std::mutex> lock(mutex);
    // False means the end was not the client's own doing.
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(clientListener->count(), eventsBefore);  // the broken frame was not delivered
}

INSTANTIATE_TEST_SUITE_P(Ends, LongConnectionEndTest, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LongConnectionTest, AConnectionWhoseContextIsNoLongerMasterEndsWithoutClearingTheNewMaster) {
    std::atomic<int> deliberateEnds{0};
    // Weights the two kinds of end so that one number tells them apart: one deliberate end gives
    // 1, two give 2, and a single unwanted end gives 100.
    client->setLongConnectionEndedHandler([&](bool deliberate) { deliberateEnds += deliberate ? 1 : 100; });
    const int connection = logOn(client);
    ASSERT_NE(connection, 0);

    const auto newMaster = std::make_shared<Vesk3Context>();
    client->setMasterContext(newMaster);
    // The receive loop notices once its read returns.
    server.pushFrame(connection, valueFrame(kPushOpCode, 1));

    ASSERT_TRUE(eventually([&] { return deliberateEnds.load() != 0; }));
    // Being replaced as master counts as a deliberate end, unlike a close by the server.
    EXPECT_EQ(deliberateEnds.load(), 1);
    // The ending connection may clear the master only while it is still its own context. Clearing
    // it blindly would throw out the successor.
    EXPECT_EQ(client->getMasterContext(), newMaster);
    EXPECT_TRUE(server.waitForPeerClose(connection));
    // Takes the test's bare context out again so that tear-down does not meet it as master.
    client->setMasterContext(nullptr);
}

TEST_F(LongConnectionTest, ShutdownJoinsEveryThreadWhileTheLongConnectionIsBlockedInARead) {
    // Created before the logon, so the threads started by the logon and by the short request count
    // above its baseline.
    const ThreadCounter threads;
    LogCapture log;
    std::atomic<int> deliberateEnds{0};
    client->setLongConnectionEndedHandler([&](bool deliberate) { deliberateEnds += deliberate ? 1 : 100; });
    Timing timing = scaledTiming();
    timing.exchangeDeadline = Millis(60000);  // only the shutdown can end the exchanges in time
    timing.keepAliveInterval = Millis(60000);
    Timing::set(timing);
    const int connection = logOn(client);
    ASSERT_NE(connection, 0);
    auto unanswered = shortRequest(1);  // read, never answered: its thread blocks in a read too
    client->sendRequest(unanswered);
    // Once the server has the frame, the request's thread is past its write, and the shutdown has
    // a read to interrupt.
    ASSERT_EQ(server.waitForFrames(1, kShortOpCode).size(), 1u);
    EXPECT_GT(ThreadCounter::current(), threads.baseline());

    const auto started = std::chrono::steady_clock::now();
    client->shutdown();
    // Half of the 60-second deadline: finishing below it shows that the blocked reads were woken
    // and did not run into their timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - started, Millis(30000));

    EXPECT_TRUE(threads.waitForBaseline());
    EXPECT_EQ(deliberateEnds.load(), 1);
    EXPECT_EQ(client->getMasterContext(), nullptr);
    EXPECT_TRUE(log.contains("long connection (127.0.0.1:" + std::to_string(server.port()) + ") closed!"));
    // The interrupted exchange is not lost silently: its request ends with the transport-failure
    // code.
    EXPECT_EQ(unanswered->getErrorCode(), Vesk3Request::kTransportFailure);
    EXPECT_TRUE(server.waitForPeerClose(connection));
    client->shutdown();  // a second call finds nothing left to do
    EXPECT_TRUE(threads.waitForBaseline());
}

}  // namespace
}  // namespace nuvela::enginetest
