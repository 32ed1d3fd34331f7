// Short and history exchanges: one request, one connection of its own, one reply, one event.
#include "EngineTestSupport.h"

#include "quote/Vesk3Context.h"
#include "quote/Vesk3EngineManager.h"
#include "quote/Vesk3Keys.h"
#include "quote/Vesk3ResponseEvent.h"
#include "quote/Vesk3SocketConnection.h"
#include "support/FrameReader.h"

#include <future>

namespace nuvela::enginetest {
namespace {

class ShortExchangeTest : public EngineTest {};

TEST_F(ShortExchangeTest, DeliversOneEventToTheRequestListenerThenTheClientListenerOnAWorkerThread) {
    LogCapture log;
    server.onOpcode(kShortOpCode, [](const InboundFrame& frame, Responder& responder) {
        FrameReader request(frame);
        // The reply depends on the request: 41 must come back as 42, so a constant or a misread
        // value would be noticed.
        responder.send(valueFrame(kShortOpCode, request.readDWord() + 1));
    });
    auto requestListener = recordingListener("request");
    auto request = shortRequest(41);
    request->setListener(requestListener);

    client->sendRequest(request);
    // The client listener is served last, so waiting for it covers the request's own listener as
    // well.
    ASSERT_TRUE(clientListener->waitForCount(1));
    client->shutdown();  // every thread joined: no later event can come

    EXPECT_EQ(deliveries->entries(), (std::vector<std::string>{"request", "client"}));
    ASSERT_EQ(requestListener->count(), 1u);
    ASSERT_EQ(clientListener->count(), 1u);
    EXPECT_NE(clientListener->threads().at(0), std::this_thread::get_id());
    // Both listeners run one after the other on the same worker thread, so a slow first listener
    // delays the second.
    EXPECT_EQ(requestListener->threads().at(0), clientListener->threads().at(0));
    const auto event = clientListener->events().at(0);
    EXPECT_NE(std::dynamic_pointer_cast<Vesk3ResponseEvent>(event), nullptr);
    EXPECT_EQ(requestOf(event), request);
    EXPECT_TRUE(request->isSuccess());
    EXPECT_EQ(request->answer(), 42u);
    EXPECT_TRUE(log.contains("127.0.0.1:" + std::to_string(server.port())));
}

TEST_F(ShortExchangeTest, EachRequestOpensANewConnectionThatIsClosedAfterItsReply) {
    server.onOpcode(kShortOpCode, [](const InboundFrame& frame, Responder& responder) {
        responder.send(valueFrame(kShortOpCode, FrameReader(frame).readDWord()));
    });
    client->sendRequest(shortRequest(1));
    ASSERT_TRUE(clientListener->waitForCount(1));
    // Sent only after the first exchange has delivered its event, when a kept connection could
    // have been used again. The differing ids show that it was not.
    client->sendRequest(shortRequest(2));
    ASSERT_TRUE(clientListener->waitForCount(2));

    const auto frames = server.waitForFrames(2, kShortOpCode);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NE(frames[0].connectionId, frames[1].connectionId);
    EXPECT_TRUE(server.waitForPeerClose(frames[0].connectionId));
    EXPECT_TRUE(server.waitForPeerClose(frames[1].connectionId));
    // Short exchanges leave the client without a master; that role belongs to the long connection.
    EXPECT_EQ(client->getMasterContext(), nullptr);
}

TEST_F(ShortExchangeTest, WithoutAHostNothingIsSentButTheRequestParsesNoDataAndItsEventArrives) {
    // Built without a host, but it reports to the same client listener as the fixture's own
    // client.
    auto hostless = makeClient(false);
    auto request = shortRequest(7);
    hostless->sendRequest(request);
    ASSERT_TRUE(clientListener->waitForCount(1));
    hostless->shutdown();

    EXPECT_EQ(clientListener->count(), 1u);
    EXPECT_TRUE(request->parsed());
    // The parser did run, but without a reader, so a request's parsing code must cope with having
    // none. The answer stays at 0.
    EXPECT_FALSE(request->hadReader());
    EXPECT_EQ(request->answer(), 0u);
    // A missing host is not a transport failure: the request still counts as successful. A refused
    // connect, by contrast, sets the failure code and skips parsing.
    EXPECT_TRUE(request->isSuccess());
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(ShortExchangeTest, HistoryRequestGetsItsOwnConnectionWithoutALogonAndTheConnectionIsClosed) {
    server.answerWith(kHistoryOpCode, valueFrame(kHistoryOpCode, 99));
    auto requestListener = recordingListener("request");
    auto request = std::make_shared<HistoryRequest>(5);
    request->setListener(requestListener);

    client->sendRequest(request);  // default engine: the long connection's, which has none yet
    ASSERT_TRUE(clientListener->waitForCount(1));

    const auto frames = server.waitForFrames(1, kHistoryOpCode);
    ASSERT_EQ(frames.size(), 1u);
    // The history request is the sole frame on its connection, with no logon or keep-alive beside
    // it.
    EXPECT_EQ(server.framesOnConnection(frames[0].connectionId).size(), 1u);
    EXPECT_TRUE(server.framesWithOpcode(kLogonOpCode).empty());
    // The request carried 5 and the answer 99, so the two directions cannot be mistaken for each
    // other.
    EXPECT_EQ(FrameReader(frames[0]).readDWord(), 5u);
    EXPECT_EQ(request->answer(), 99u);
    EXPECT_TRUE(request->isSuccess());
    EXPECT_EQ(deliveries->entries(), (std::vector<std::string>{"request", "client"}));
    EXPECT_TRUE(server.waitForPeerClose(frames[0].connectionId));
    // The history exchange's connection closes before its event: the context still names it.
    EXPECT_TRUE(requestOf(clientListener->events().at(0)) == request);
    EXPECT_TRUE(clientListener->events().at(0)->getContext()->getConnection()->isClosed());
}

TEST_F(ShortExchangeTest, HistoryRequestGoesOutOnItsOwnConnectionBesideALongConnection) {
    const int longConnection = logOn(client);
    ASSERT_NE(longConnection, 0);
    server.answerWith(kHistoryOpCode, valueFrame(kHistoryOpCode, 1));
    client->sendRequest(std::make_shared<HistoryRequest>(3));

    const auto frames = server.waitForFrames(1, kHistoryOpCode);
    ASSERT_EQ(frames.size(), 1u);
    // Even with a logged-on connection available, history data takes a socket of its own and does
    // not mix with the pushed frames.
    EXPECT_NE(frames[0].connectionId, longConnection);
    EXPECT_EQ(server.framesWithOpcode(kLogonOpCode).size(), 1u);  // only the first logon
}

TEST_F(ShortExchangeTest, CloseOnAnUnansweredExchangeEndsItWithItsOneFailureEvent) {
    // No handler for the opcode: the server reads the frame and never answers.
    Timing timing = scaledTiming();
    timing.exchangeDeadline = Millis(60000);  // only close() can end this exchange in time
    Timing::set(timing);
    auto request = shortRequest(1);
    client->sendRequest(request);
    // Makes sure that close() meets an exchange whose frame is already out. A close before the
    // write is a different case, with no event at all, tested below.
    ASSERT_EQ(server.waitForFrames(1, kShortOpCode).size(), 1u);

    client->close();
    // Twenty seconds is well under the 60-second deadline, so an event within that time is owed to
    // close().
    ASSERT_TRUE(clientListener->waitForCount(1, Millis(20000)));
    client->shutdown();
    EXPECT_EQ(clientListener->count(), 1u);
    EXPECT_EQ(request->getErrorCode(), Vesk3Request::kTransportFailure);
    // The failure is reported through the error code alone; the parser is not called.
    EXPECT_FALSE(request->parsed());
}

// Its frame is written only once the test lets it, so close() can come first.
class GatedRequest : public ValueRequest {
public:
    GatedRequest() : ValueRequest(kShortOpCode, 1) {
        // Picks the short-connection engine by property, so the request takes the short road.
        setPropertyValue(Vesk3EngineManager::short_conn(), Vesk3Keys::engine());
    }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override {
        // Tells the test that the worker has arrived here. A promise can be fulfilled only once,
        // so each object is good for a single send.
        writing.set_value();
        gate.wait();
        ValueRequest::sendContext(context);
    }
    std::promise<void> writing;
    // Must be set before the request is sent, since waiting on a future without shared state is
    // undefined.
    std::shared_future<void> gate;
};

TEST_F(ShortExchangeTest, CloseBeforeTheFrameIsWrittenStopsTheExchangeWithoutAnEvent) {
    std::promise<void> open;
    auto request = std::make_shared<GatedRequest>();
    request->gate = open.get_future().share();
    auto writing = request->writing.get_future();

    client->sendRequest(request);
    // From here on the worker stands at the gate, so close() is certain to come before the frame
    // is written.
    writing.wait();
    client->close();
    // Has to precede the shutdown, which joins the worker: with the gate still shut, that join
    // would never return.
    open.set_value();
    client->shutdown();

    EXPECT_EQ(clientListener->count(), 0u);
    // Zero shows two things: no connection had been opened while the request was still writing its
    // frame, and none was opened after the close.
    EXPECT_EQ(server.connectionCount(), 0);
}

}  // namespace
}  // namespace nuvela::enginetest
