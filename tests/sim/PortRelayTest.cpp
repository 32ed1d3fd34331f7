// The relay that puts a fake server on a fixed port: bytes pass both ways unchanged, a
// close on either side reaches the other, a target that refuses ends the client's
// connection, and stop() returns with links still open.
#include "platform/TcpStream.h"
#include "sim/PortRelay.h"
#include "support/FakeQuoteServer.h"
#include "support/FrameBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/socket.h>
#include <thread>

namespace nuvela {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t kSync = 120;

Bytes readBytes(TcpStream& stream, std::size_t count) {
    Bytes bytes;
    uint8_t buffer[512];
    while (bytes.size() < count) {
        const ssize_t got = stream.readSome(buffer, std::min(sizeof buffer, count - bytes.size()));
        if (got <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

class PortRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start());
        ASSERT_TRUE(relay_.start(0, server_.port()));
        ASSERT_GT(relay_.port(), 0);
        ASSERT_NE(relay_.port(), server_.port());
    }
    std::unique_ptr<TcpStream> connect() { return TcpStream::connect("127.0.0.1", relay_.port(), 2s); }

    FakeQuoteServer server_;
    PortRelay relay_;
};

TEST_F(PortRelayTest, FramesPassBothWaysUnchanged) {
    const Bytes answer = FrameBuilder(kSync).writeDouble(46000.5).build();
    server_.answerWith(kSync, answer);
    auto stream = connect();
    ASSERT_TRUE(stream);
    stream->setIdleTimeout(5s);
    const Bytes request = FrameBuilder(kSync).writeDWord(0).writeDWord(0).build();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(stream->writeAll(request.data(), request.size()));
        EXPECT_EQ(readBytes(*stream, answer.size()), answer);
    }
    const auto frames = server_.waitForFrames(3, kSync);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].bytes, request);
}

TEST_F(PortRelayTest, AClosingSideReachesTheOther) {
    auto stream = connect();
    ASSERT_TRUE(stream);
    ASSERT_TRUE(server_.waitForConnections(1));
    stream->close();
    EXPECT_TRUE(server_.waitForPeerClose(1));

    auto second = connect();
    ASSERT_TRUE(second);
    second->setIdleTimeout(5s);
    ASSERT_TRUE(server_.waitForConnections(2));
    server_.closeConnection(2);
    uint8_t byte = 0;
    EXPECT_EQ(second->readSome(&byte, 1), 0);  // end of stream, not a timeout
}

TEST_F(PortRelayTest, ARefusingTargetEndsTheConnection) {
    PortRelay nowhere;
    ASSERT_TRUE(nowhere.start(0, FakeQuoteServer::unusedPort()));
    auto stream = TcpStream::connect("127.0.0.1", nowhere.port(), 2s);
    ASSERT_TRUE(stream);
    stream->setIdleTimeout(5s);
    uint8_t byte = 0;
    EXPECT_LE(stream->readSome(&byte, 1), 0);
    EXPECT_NE(stream->lastError(), StreamError::Timeout);
}

TEST_F(PortRelayTest, StopReturnsWithLinksOpen) {
    auto first = connect();
    auto second = connect();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(server_.waitForConnections(2));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (relay_.openLinks() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(relay_.openLinks(), 2u);
    relay_.stop();
    EXPECT_TRUE(server_.waitForPeerClose(1));
    EXPECT_TRUE(server_.waitForPeerClose(2));
    EXPECT_FALSE(TcpStream::connect("127.0.0.1", relay_.port(), 1s));
}

// A side that hangs up ends the link even when the other never does: after the grace
// the relay closes both sockets and its thread ends.
TEST_F(PortRelayTest, AHalfClosedLinkEndsAfterItsGraceThoughTheServerStaysSilent) {
    PortRelay quick;
    ASSERT_TRUE(quick.start(0, server_.port(), PortRelay::Timeouts{200ms, 1000ms}));
    server_.stallNextConnections();  // the server never reads, so it never sees the end
    auto stream = TcpStream::connect("127.0.0.1", quick.port(), 2s);
    ASSERT_TRUE(stream);
    ASSERT_TRUE(server_.waitForConnections(1));
    ::shutdown(stream->fd(), SHUT_WR);
    stream->setIdleTimeout(5s);
    uint8_t byte = 0;
    EXPECT_EQ(stream->readSome(&byte, 1), 0);  // the relay ended the link: end of stream, no timeout
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (quick.openLinks() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(quick.openLinks(), 0u);
    EXPECT_TRUE(server_.waitForPeerClose(1));
}

// A client that stops reading is dropped by the relay; the server behind it is not held.
TEST_F(PortRelayTest, AClientThatStopsReadingIsDropped) {
    PortRelay quick;
    ASSERT_TRUE(quick.start(0, server_.port(), PortRelay::Timeouts{200ms, 200ms}));
    server_.setWriteTimeout(30s);  // only the relay may give up
    auto stream = TcpStream::connect("127.0.0.1", quick.port(), 2s);
    ASSERT_TRUE(stream);
    ASSERT_TRUE(server_.waitForConnections(1));
    const Bytes frame = FrameBuilder(111).writeRaw(Bytes(1 << 20, 0x5A)).build();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    int pushes = 0;
    while (server_.pushFrame(1, frame) && std::chrono::steady_clock::now() < deadline) ++pushes;
    EXPECT_TRUE(server_.waitForPeerClose(1)) << pushes << " frames pushed";
    EXPECT_LT(std::chrono::steady_clock::now(), deadline);
}

}  // namespace
}  // namespace nuvela
