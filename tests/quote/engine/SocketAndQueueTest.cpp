// The pieces under the engines: the request queue, the socket streams and the keep-alive
// message's own bytes.
#include "EngineTestSupport.h"

#include "quote/TQuoteSyncTime.h"
#include "quote/Vesk3ConnectionPool.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3RequestBuffer.h"
#include "quote/Vesk3SocketConnection.h"
#include "quote/Vesk3SocketInput.h"
#include "quote/Vesk3SocketOutput.h"
#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"

#include <future>

namespace nuvela::enginetest {
namespace {

TEST(RequestBufferTest, HoldsSixtyFiveAndDropsTheOldestWithOneWarningEach) {
    LogCapture log;
    Vesk3RequestBuffer buffer;
    std::vector<std::shared_ptr<ValueRequest>> pushed;
    // Two more than the queue holds: pushes 66 and 67 each drop the oldest entry, which are the
    // requests 0 and 1, and log one warning apiece.
    for (uint32_t i = 0; i < 67; ++i) {
        pushed.push_back(queuedRequest(i));
        buffer.push(pushed.back());
    }

    EXPECT_EQ(buffer.size(), 65u);
    EXPECT_EQ(log.countEqual("warning:request buffer overflow!"), 2u);
    EXPECT_EQ(buffer.pop(), pushed[2]);  // 0 and 1 were dropped
    buffer.push(nullptr);
    // The pop took the size from 65 to 64, and pushing null left it there: a null request is
    // ignored, not queued.
    EXPECT_EQ(buffer.size(), 64u);
}

TEST(RequestBufferTest, ARequeuedRequestGoesOutFirstAndTheCapStillHolds) {
    LogCapture log;
    Vesk3RequestBuffer buffer;
    auto first = queuedRequest(1);
    auto second = queuedRequest(2);
    auto failed = queuedRequest(3);
    buffer.push(first);
    buffer.push(second);
    // Goes to the front, ahead of requests that have waited longer, so a request whose sending
    // failed keeps its turn.
    buffer.requeue(failed);
    EXPECT_EQ(buffer.pop(), failed);
    EXPECT_EQ(buffer.pop(), first);
    EXPECT_EQ(buffer.pop(), second);

    // The three pops emptied the queue, so these 65 pushes fill it exactly and log no warning yet.
    for (uint32_t i = 0; i < 65; ++i) buffer.push(queuedRequest(10 + i));
    buffer.requeue(failed);  // a full queue drops its oldest before taking the request back
    EXPECT_EQ(buffer.size(), 65u);
    EXPECT_EQ(log.countEqual("warning:request buffer overflow!"), 1u);
    // The request dropped to make room was the oldest one, with value 10, and not the one put
    // back.
    EXPECT_EQ(buffer.pop(), failed);
}

TEST(RequestBufferTest, PopWaitReturnsARequestPushedMeanwhileAndStopsWhenWokenWithItsStopSet) {
    Vesk3RequestBuffer buffer;
    EXPECT_EQ(buffer.pop(), nullptr);
    auto request = queuedRequest(1);
    auto waiter = std::async(std::launch::async, [&] { return buffer.popWait(Millis(10000), [] { return false; }); });
    // Gives the waiter time to block, so the push has to wake it. Should the push come first after
    // all, the result is the same.
    std::this_thread::sleep_for(20ms);
    buffer.push(request);
    EXPECT_EQ(waiter.get(), request);

    std::atomic<bool> stop{false};
    auto stopped = std::async(std::launch::async, [&] { return buffer.popWait(Millis(60000), [&] { return stop.load(); }); });
    std::this_thread::sleep_for(20ms);
    stop = true;
    // Setting the flag alone notifies nobody. It must be set before the wake-up, or the waiter
    // could check it too early and go back to sleep.
    buffer.wakeAll();
    // Ten seconds against a 60-second wait: being ready by then means the wake-up ended it.
    // Checking first also keeps get() below from blocking for long.
    EXPECT_EQ(stopped.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(stopped.get(), nullptr);
}

TEST(KeepAliveMessageTest, RequestIsTheTwentyOneByteFrame) {
    auto request = std::make_shared<TQuoteSyncTime>();
    auto context = std::make_shared<Vesk3Context>();
    auto tx = Vesk3PacketBuffer::txBuffer();
    // The request writes through the context's writer into the packet buffer, so its bytes can be
    // examined without a socket. writeStream() then puts the finished frame into the sink.
    context->set_writer(tx->getStreamWriter());
    request->sendContext(context);
    auto sink = Vesk3StreamBuffer::outputBufferWithCap(32);
    tx->writeStream(*sink);

    const std::vector<uint8_t> expected{0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x78, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(sink->getData(), expected);
    // The message itself names the engine that must carry it: a keep-alive sent over a connection
    // of its own would not keep the long one alive.
    EXPECT_EQ(request->getPropertyByName("engine"), std::string("long-connection"));
}

// An answer frame and the time it should yield. An empty optional stands for "no time", which
// differs from a time of zero.
struct SyncAnswerCase {
    const char* name;
    Bytes frame;
    std::optional<double> time;
};

class KeepAliveAnswerTest : public ::testing::TestWithParam<SyncAnswerCase> {};

TEST_P(KeepAliveAnswerTest, TakesTheServerTimeOnlyFromAWholeEightByteField) {
    auto request = std::make_shared<TQuoteSyncTime>();
    auto context = std::make_shared<Vesk3Context>();
    // The reader is given the complete frame, header included, just as it would come off the wire.
    context->set_reader(std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData(GetParam().frame)));
    request->receiveContext(context);
    EXPECT_EQ(request->_time(), GetParam().time);
}

Bytes cutAnswer() {
    Bytes frame = FrameBuilder(120).writeDouble(45000.25).build();
    // Keeps the 13-byte header and 4 of the 8 bytes of the double. The length field still
    // announces the full body, so the request has to notice the shortage from the data that is
    // there.
    frame.resize(13 + 4);
    return frame;
}

INSTANTIATE_TEST_SUITE_P(Answers, KeepAliveAnswerTest,
                         ::testing::Values(SyncAnswerCase{"Whole", FrameBuilder(120).writeDouble(45000.25).build(), 45000.25},
                                           SyncAnswerCase{"HalfATime", cutAnswer(), std::nullopt},
                                           SyncAnswerCase{"HeaderOnly", FrameBuilder(120).build(), std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pool is declared after the server and so is destroyed before it, while the server's side
// still exists.
class SocketConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    FakeQuoteServer server;
    Vesk3ConnectionPool pool;
};

TEST_F(SocketConnectionTest, WritingToAClosedPeerFailsQuietlyWithoutSigpipe) {
    // Applies to connections yet to come, so it has to be called before the pool connects.
    server.closeNextConnectionsOnAccept();
    const auto connection = pool.openConnectionWithHost("127.0.0.1", server.port(), Millis(2000));
    ASSERT_NE(connection, nullptr);
    // Wait for the peer's close to arrive before writing.
    uint8_t byte = 0;
    // A read of 0 bytes is the end of the stream, which proves that the peer's close has arrived.
    EXPECT_EQ(connection->getInputStream()->readData(&byte, 1), 0);

    const auto output = connection->getOutputStream();
    const Bytes frame(4096, 0x5A);
    // The first write after the peer's close can still succeed, because the kernel accepts the
    // bytes before the peer's reset comes back. Hence several attempts with a short pause, up to
    // 50, until the stream reports the failure.
    for (int i = 0; i < 50 && output->good(); ++i) {
        output->writeData(frame.data(), static_cast<int64_t>(frame.size()));
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(output->good());  // and the process is still here
}

TEST_F(SocketConnectionTest, CloseFromAnotherThreadWakesABlockedRead) {
    const auto connection = pool.openConnectionWithHost("127.0.0.1", server.port(), Millis(2000));
    ASSERT_NE(connection, nullptr);
    auto reader = std::async(std::launch::async, [&] {
        uint8_t byte = 0;
        return connection->getInputStream()->readData(&byte, 1);
    });
    // Lets the reader enter its blocking read, so that the close has something to wake.
    std::this_thread::sleep_for(30ms);
    connection->close();
    ASSERT_EQ(reader.wait_for(10s), std::future_status::ready);
    // Accepts both 0 for an end of stream and a negative value for an error; only a byte read
    // would be wrong.
    EXPECT_LT(reader.get(), 1);
    EXPECT_TRUE(connection->isClosed());
}

TEST_F(SocketConnectionTest, PoolShutdownClosesLiveConnectionsAndRefusesNewOnes) {
    const auto connection = pool.openConnectionWithHost("127.0.0.1", server.port(), Millis(2000));
    ASSERT_NE(connection, nullptr);
    pool.shutdown();
    // Holding a pointer to a connection does not protect it: the pool closes those still in use as
    // well.
    EXPECT_TRUE(connection->isClosed());
    // The server is still listening, so the null comes from the pool's own refusal and not from a
    // failed connect.
    EXPECT_EQ(pool.openConnectionWithHost("127.0.0.1", server.port(), Millis(2000)), nullptr);
}

TEST_F(SocketConnectionTest, RefusedConnectGivesNoConnection) {
    // A failed connect is reported as a null pointer, which callers have to check before they ask
    // for a stream.
    EXPECT_EQ(pool.openConnectionWithHost("127.0.0.1", FakeQuoteServer::unusedPort(), Millis(2000)), nullptr);
}

}  // namespace
}  // namespace nuvela::enginetest
