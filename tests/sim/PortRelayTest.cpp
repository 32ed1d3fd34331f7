// The relay that puts a fake server on a fixed port: bytes pass both ways unchanged, a
// close on either side reaches the other, a target that refuses ends the client's
// connection, and stop() returns with links still open.
#include "platform/TcpStream.h"
#include "sim/PortRelay.h"
#include "support/FakeQuoteServer.h"
#include "support/FrameBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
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

}  // namespace
}  // namespace nuvela
