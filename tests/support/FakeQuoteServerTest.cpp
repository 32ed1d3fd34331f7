// Self-tests of the fake quote server, driven through a plain client socket.
#include "support/FakeQuoteServer.h"
#include "support/ReservedPort.h"
#include "support/ThreadCounter.h"

#include "platform/TcpStream.h"
#include "quote/wire/Vesk3PacketBuffer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <fstream>
#include <set>
#include <functional>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace nuvela {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<TcpStream> connectTo(int port, StreamError* error = nullptr) {
    auto client = TcpStream::connect("127.0.0.1", port, Millis(2000), error);
    // A read that never gets its bytes fails the test instead of hanging it.
    if (client) client->setIdleTimeout(Millis(5000));
    return client;
}

bool sendBytes(TcpStream& client, const Bytes& bytes) { return client.writeAll(bytes.data(), bytes.size()); }

// Up to n bytes: fewer when the stream ends first.
Bytes readExactly(TcpStream& client, std::size_t n) {
    Bytes bytes(n);
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = client.readSome(bytes.data() + got, n - got);
        if (r <= 0) break;
        got += std::size_t(r);
    }
    bytes.resize(got);
    return bytes;
}

Bytes readFrame(TcpStream& client) {
    Bytes frame = readExactly(client, kFramePrefixSize);
    if (frame.size() < kFramePrefixSize) return frame;
    Bytes body = readExactly(client, FrameReader(frame).bodyLength());
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// Everything the client reads until the end of stream.
Bytes readToEnd(TcpStream& client) {
    Bytes bytes;
    uint8_t chunk[4096];
    for (ssize_t r; (r = client.readSome(chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + r);
    return bytes;
}

// True when nothing arrives on the client within the wait.
bool staysSilent(TcpStream& client, Millis wait) {
    pollfd fd{client.fd(), POLLIN, 0};
    return ::poll(&fd, 1, int(wait.count())) == 0;
}

Bytes syncRequest() { return FrameBuilder(120).writeDWord(0).writeDWord(0).build(); }
Bytes syncReply() { return FrameBuilder(120).writeDWord(0).write4Word(1700000000).build(); }

class FakeQuoteServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    std::unique_ptr<TcpStream> connectClient() {
        auto client = connectTo(server.port());
        EXPECT_NE(client, nullptr);
        return client;
    }

    FakeQuoteServer server;
};

TEST_F(FakeQuoteServerTest, RecordsFramesSplitAcrossWritesAndTheCutTail) {
    auto client = connectClient();
    ASSERT_TRUE(client);
    const Bytes logon = FrameBuilder(100, 2).writeString(std::string("user"), 16).writeDWord(7).build();
    Bytes cut = FrameBuilder(123).writeWord(5).writeWord(6).build();
    cut.resize(cut.size() - 1);

    // The logon in three writes: inside the prefix, inside the header, then the rest.
    for (auto [from, to] : {std::pair<std::size_t, std::size_t>{0, 3}, {3, 11}, {11, logon.size()}}) {
        ASSERT_TRUE(sendBytes(*client, Bytes(logon.begin() + from, logon.begin() + to)));
        std::this_thread::sleep_for(5ms);  // lets the pieces arrive apart
    }
    // A whole frame and a cut one in a single write, then the client leaves.
    Bytes both = syncRequest();
    both.insert(both.end(), cut.begin(), cut.end());
    ASSERT_TRUE(sendBytes(*client, both));
    client->shutdown();

    ASSERT_TRUE(server.waitForPeerClose(1));
    const std::vector<InboundFrame> frames = server.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].opcode, 100);
    EXPECT_EQ(frames[0].packageType, 2);
    EXPECT_EQ(frames[0].bytes, logon);
    EXPECT_TRUE(frames[0].complete);
    EXPECT_EQ(frames[1].bytes, syncRequest());
    EXPECT_TRUE(frames[1].complete);
    EXPECT_EQ(frames[2].bytes, cut);
    EXPECT_FALSE(frames[2].complete);
    EXPECT_EQ(frames[2].opcode, 123);
    for (const InboundFrame& frame : frames) EXPECT_EQ(frame.connectionId, 1);
    EXPECT_LE(frames[0].arrival, frames[1].arrival);

    FrameReader reader(frames[0]);
    EXPECT_EQ(reader.readString(16), "user");
    EXPECT_EQ(reader.readDWord(), 7u);
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(server.framesWithOpcode(123).size(), 0u) << "a cut frame is not a frame of its opcode";
    EXPECT_EQ(server.connection(1)->bytesReceived, logon.size() + both.size());
    EXPECT_FALSE(server.connection(1)->closedByServer);
}

TEST_F(FakeQuoteServerTest, PrefixAnnouncingAnOverCapBodyIsRecordedWithoutWaitingForIt) {
    server.setMaxBodyLength(64);
    auto client = connectClient();
    ASSERT_TRUE(client);
    const Bytes liar = FrameBuilder(110).writeDWord(1).overrideBodyLength(1000).build();
    ASSERT_TRUE(sendBytes(*client, liar));
    ASSERT_TRUE(server.waitForFrames([](const auto& frames) { return frames.size() == 1; }));
    EXPECT_FALSE(server.frames()[0].complete);
    EXPECT_EQ(server.frames()[0].announcedBodyLength(), 1000u);

    // Framing starts afresh with the next bytes.
    ASSERT_TRUE(sendBytes(*client, syncRequest()));
    auto sync = server.waitForFrame(120);
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->bytes, syncRequest());
}

TEST_F(FakeQuoteServerTest, AnswersByScriptAndLeavesUnscriptedFramesUnanswered) {
    server.answerWith(120, syncReply());
    server.onOpcode(123, [](const InboundFrame& frame, Responder& responder) {
        FrameReader request(frame);
        const uint32_t count = request.readWord();
        for (uint32_t i = 0; i < count; ++i) responder.send(FrameBuilder(101).writeWord(i).build());
    });
    auto client = connectClient();
    ASSERT_TRUE(client);

    // 999 has no handler: had it been answered, its answer would be read first.
    ASSERT_TRUE(sendBytes(*client, FrameBuilder(999).build()));
    ASSERT_TRUE(sendBytes(*client, FrameBuilder(123).writeWord(2).build()));
    ASSERT_TRUE(sendBytes(*client, syncRequest()));
    for (uint32_t i = 0; i < 2; ++i) {
        FrameReader reply(readFrame(*client));
        EXPECT_EQ(reply.opcode(), 101);
        EXPECT_EQ(reply.readWord(), i);
    }
    EXPECT_EQ(readFrame(*client), syncReply());

    server.onOtherOpcodes([](const InboundFrame& frame, Responder& responder) { responder.send(frame.bytes); });
    const Bytes other = FrameBuilder(998).writeDWord(42).build();
    ASSERT_TRUE(sendBytes(*client, other));
    EXPECT_EQ(readFrame(*client), other);
    EXPECT_EQ(server.framesWithOpcode(999).size(), 1u);
}

TEST_F(FakeQuoteServerTest, PushesReachOnlyTheChosenConnections) {
    auto first = connectClient();
    auto second = connectClient();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(server.waitForConnections(2));
    const Bytes onlyFirst = FrameBuilder(111).writeDWord(1).build();
    const Bytes everyone = FrameBuilder(111).writeDWord(2).build();

    EXPECT_TRUE(server.pushFrame(1, onlyFirst));
    EXPECT_EQ(server.pushToAll(everyone), 2);
    EXPECT_FALSE(server.pushFrame(99, onlyFirst));
    EXPECT_EQ(readFrame(*first), onlyFirst);
    EXPECT_EQ(readFrame(*first), everyone);
    EXPECT_EQ(readFrame(*second), everyone);
    EXPECT_EQ(server.openConnections(), (std::vector<int>{1, 2}));
}

TEST_F(FakeQuoteServerTest, ChunkedRawSendArrivesWhole) {
    auto client = connectClient();
    ASSERT_TRUE(client);
    ASSERT_TRUE(server.waitForConnections(1));
    Bytes payload(3000);
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i * 7);

    std::thread sender([&] { EXPECT_TRUE(server.sendRaw(1, payload, 100, Millis(1))); });
    EXPECT_EQ(readExactly(*client, payload.size()), payload);
    sender.join();
    EXPECT_EQ(server.connection(1)->bytesSent, payload.size());
}

// Ways of ending a connection: what the client reads before the end of stream.
struct EndingCase {
    std::string name;
    std::function<void(FakeQuoteServer&)> beforeConnect;
    std::function<void(FakeQuoteServer&, int connectionId)> end;
    std::size_t bytesBeforeEnd;
    bool closedByServer;
};

class FakeQuoteServerEndingTest : public FakeQuoteServerTest, public ::testing::WithParamInterface<EndingCase> {};

const Bytes kReply = FrameBuilder(101).writeDWord(0x01020304).writeDWord(5).build();

TEST_P(FakeQuoteServerEndingTest, ClientReadsTheCutBytesThenTheEnd) {
    const EndingCase& endingCase = GetParam();
    if (endingCase.beforeConnect) endingCase.beforeConnect(server);
    auto client = connectClient();
    ASSERT_TRUE(client);
    ASSERT_TRUE(server.waitForConnections(1));
    endingCase.end(server, 1);

    EXPECT_EQ(readToEnd(*client), Bytes(kReply.begin(), kReply.begin() + std::ptrdiff_t(endingCase.bytesBeforeEnd)));
    EXPECT_EQ(server.connection(1)->closedByServer, endingCase.closedByServer);
}

const EndingCase kEndingCases[] = {
    {"Close", nullptr, [](FakeQuoteServer& s, int id) { s.closeConnection(id); }, 0, true},
    {"HalfClose", nullptr, [](FakeQuoteServer& s, int id) { s.halfClose(id); }, 0, false},
    {"PushThenClose", nullptr,
     [](FakeQuoteServer& s, int id) {
         s.pushFrame(id, kReply);
         s.closeConnection(id);
     },
     kReply.size(), true},
    {"DropAfterBytes", nullptr,
     [](FakeQuoteServer& s, int id) {
         s.dropAfterBytes(id, 5);
         s.pushFrame(id, kReply);
     },
     5, true},
    {"DropNextConnectionsAfterBytes", [](FakeQuoteServer& s) { s.dropNextConnectionsAfterBytes(11, 1); },
     [](FakeQuoteServer& s, int id) { s.pushFrame(id, kReply); }, 11, true},
    {"CloseOnAccept", [](FakeQuoteServer& s) { s.closeNextConnectionsOnAccept(1); },
     [](FakeQuoteServer& s, int id) { EXPECT_FALSE(s.pushFrame(id, kReply)); }, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Endings, FakeQuoteServerEndingTest, ::testing::ValuesIn(kEndingCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(FakeQuoteServerTest, HalfClosedConnectionStillRecordsWhatTheClientSends) {
    auto client = connectClient();
    ASSERT_TRUE(client);
    ASSERT_TRUE(server.waitForConnections(1));
    server.halfClose(1);
    EXPECT_EQ(readToEnd(*client), Bytes());
    EXPECT_FALSE(server.pushFrame(1, kReply));

    ASSERT_TRUE(sendBytes(*client, syncRequest()));
    EXPECT_TRUE(server.waitForFrame(120));
}

TEST_F(FakeQuoteServerTest, StalledConnectionIsNotAnsweredUntilResumedButNoticesThePeerLeaving) {
    server.answerWith(120, syncReply());
    auto client = connectClient();
    ASSERT_TRUE(client);
    ASSERT_TRUE(server.waitForConnections(1));
    server.stall(1);

    ASSERT_TRUE(sendBytes(*client, syncRequest()));
    EXPECT_TRUE(staysSilent(*client, 200ms));
    EXPECT_TRUE(server.frames().empty());
    EXPECT_TRUE(server.connection(1)->stalled);

    server.resume(1);
    EXPECT_EQ(readFrame(*client), syncReply());
    EXPECT_EQ(server.framesWithOpcode(120).size(), 1u);

    // A handler stalls its own connection: the request after it waits unread.
    server.onOpcode(123, [](const InboundFrame&, Responder& responder) { responder.stall(); });
    Bytes both = FrameBuilder(123).build();
    const Bytes sync = syncRequest();
    both.insert(both.end(), sync.begin(), sync.end());
    ASSERT_TRUE(sendBytes(*client, both));
    EXPECT_TRUE(staysSilent(*client, 200ms));
    EXPECT_EQ(server.framesWithOpcode(120).size(), 1u);

    client->shutdown();
    EXPECT_TRUE(server.waitForPeerClose(1));
    EXPECT_TRUE(server.openConnections().empty());
}

TEST_F(FakeQuoteServerTest, RefusesConnectionsWhenAskedAndAcceptsAgainOnTheSamePort) {
    StreamError error = StreamError::None;
    EXPECT_EQ(connectTo(FakeQuoteServer::unusedPort(), &error), nullptr);
    EXPECT_EQ(error, StreamError::Refused);

    auto before = connectClient();
    ASSERT_TRUE(before);
    ASSERT_TRUE(server.waitForConnections(1));
    server.stopListening();
    EXPECT_EQ(connectTo(server.port(), &error), nullptr);
    EXPECT_EQ(error, StreamError::Refused);
    EXPECT_TRUE(server.pushFrame(1, kReply)) << "existing connections stay";
    EXPECT_EQ(readFrame(*before), kReply);

    ASSERT_TRUE(server.resumeListening());
    auto after = connectClient();
    ASSERT_TRUE(after);
    EXPECT_TRUE(server.waitForConnections(2));
}

TEST(FakeQuoteServerStopTest, StopWithBusyClientsReturnsAndJoinsEveryThread) {
    // Sanitizer runtimes start a helper thread of their own with the first thread.
    std::thread([] {}).join();
    const ThreadCounter threads;
    std::vector<std::unique_ptr<TcpStream>> clients;
    {
        FakeQuoteServer server;
        ASSERT_TRUE(server.start());
        // A handler that would write for minutes, one whose write blocks because its
        // client never reads, a stalled connection and an idle one.
        server.onOpcode(1, [](const InboundFrame&, Responder& r) { r.sendRaw(Bytes(100, 1), 1, Millis(1000)); });
        server.onOpcode(2, [](const InboundFrame&, Responder& r) { r.send(Bytes(8u << 20, 2)); });
        for (int i = 0; i < 4; ++i) {
            clients.push_back(connectTo(server.port()));
            ASSERT_TRUE(clients.back());
        }
        // A small receive window, so the 8 MiB write surely blocks.
        const int window = 4096;
        ::setsockopt(clients[1]->fd(), SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        ASSERT_TRUE(server.waitForConnections(4));
        server.stall(3);
        ASSERT_TRUE(sendBytes(*clients[0], FrameBuilder(1).build()));
        ASSERT_TRUE(sendBytes(*clients[1], FrameBuilder(2).build()));
        ASSERT_TRUE(sendBytes(*clients[2], syncRequest()));
        ASSERT_EQ(server.waitForFrames(2, std::nullopt).size(), 2u);
        // At least the accept thread and the two connections that recorded a frame run.
        EXPECT_GE(ThreadCounter::current(), threads.baseline() + 3);

        server.stop();
        EXPECT_TRUE(server.openConnections().empty());
    }
    EXPECT_TRUE(threads.waitForBaseline()) << ThreadCounter::current() << " threads, " << threads.baseline()
                                           << " before";
    EXPECT_LT(readToEnd(*clients[0]).size(), 100u);
    for (std::size_t index : {2u, 3u}) EXPECT_EQ(readToEnd(*clients[index]).size(), 0u);
}

// One client that stops reading must not hold up the pushes to the others: once its
// socket takes nothing for the write timeout it is dropped.
TEST(FakeQuoteServerWriteTest, AClientThatStopsReadingIsDroppedAndTheOthersKeepTheirPushes) {
    FakeQuoteServer server;
    server.setWriteTimeout(200ms);
    ASSERT_TRUE(server.start());
    auto stuck = connectTo(server.port());
    ASSERT_TRUE(server.waitForConnections(1));
    auto reader = connectTo(server.port());
    ASSERT_TRUE(stuck && reader && server.waitForConnections(2));

    constexpr int kPushes = 48;
    const Bytes frame = FrameBuilder(111).writeRaw(Bytes(1 << 20, 0x5A)).build();
    std::atomic<std::size_t> received{0};
    std::thread reading([&] {
        std::vector<uint8_t> buffer(1 << 16);
        while (received < kPushes * frame.size()) {
            const ssize_t n = reader->readSome(buffer.data(), buffer.size());
            if (n <= 0) break;
            received += static_cast<std::size_t>(n);
        }
    });
    auto pushes = std::async(std::launch::async, [&] {
        for (int i = 0; i < kPushes; ++i) server.pushToAll(frame);
    });
    EXPECT_EQ(pushes.wait_for(10s), std::future_status::ready) << "a push blocked on the stuck client";
    reading.join();
    EXPECT_EQ(received.load(), kPushes * frame.size());
    const auto info = server.connection(1);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->closedByServer);
    EXPECT_TRUE(server.connection(2)->open());
    server.stop();  // releases a push that is still blocked
}

// A client that never reads is dropped within the write timeout of the first byte it left
// untaken, not once the kernel's buffers are full: at a feed's pace that would take
// minutes, all the while holding megabytes. A client that reads keeps its connection.
TEST(FakeQuoteServerWriteTest, AClientThatNeverReadsIsDroppedSoonAfterItsFirstUntakenByte) {
    FakeQuoteServer server;
    constexpr auto kTimeout = 1000ms;
    server.setWriteTimeout(kTimeout);
    ASSERT_TRUE(server.start());
    auto silent = connectTo(server.port());
    ASSERT_TRUE(server.waitForConnections(1));
    auto reader = connectTo(server.port());
    ASSERT_TRUE(silent && reader && server.waitForConnections(2));
    std::atomic<bool> reading{true};
    std::thread drain([&] {
        std::vector<uint8_t> buffer(1 << 16);
        while (reading && reader->readSome(buffer.data(), buffer.size()) > 0) {
        }
    });

    // A feed's pace: 4 KiB every 10 ms to both.
    const Bytes frame = FrameBuilder(111).writeRaw(Bytes(4096, 0x5A)).build();
    const auto started = std::chrono::steady_clock::now();
    std::chrono::milliseconds dropAfter{-1};
    while (std::chrono::steady_clock::now() - started < 30s) {
        server.pushToAll(frame);
        if (!server.connection(1)->open()) {
            dropAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    // The client's own receive window (some hundred KiB at most) fills within a second or
    // two at this pace; the timeout runs from then.
    ASSERT_GE(dropAfter.count(), 0) << "never dropped";
    EXPECT_LT(dropAfter, kTimeout + 3s);
    EXPECT_TRUE(server.connection(1)->closedByServer);
    EXPECT_TRUE(server.connection(2)->open()) << "the reading client was dropped";
    reading = false;
    server.stop();
    drain.join();
}

// A server stopped and started again keeps its port: a reserved port is one the kernel never
// hands out (it lies outside the ephemeral range) and no other reservation gets while held.
TEST(ReservedPortTest, AServerComesBackOnItsReservedPortWhateverElseBindsMeanwhile) {
    std::ifstream rangeFile("/proc/sys/net/ipv4/ip_local_port_range");
    int firstEphemeral = 32768;
    int lastEphemeral = 60999;
    rangeFile >> firstEphemeral >> lastEphemeral;
    std::vector<test::ReservedPort> held;
    std::set<int> numbers;
    for (int n = 0; n < 20; ++n) {
        held.push_back(test::ReservedPort::take());
        ASSERT_TRUE(held.back().valid());
        numbers.insert(held.back().number());
        if (firstEphemeral > 10000 || lastEphemeral < 65535) {
            EXPECT_TRUE(held.back().number() < firstEphemeral || held.back().number() > lastEphemeral)
                << held.back().number() << " lies in the kernel's range";
        }
    }
    EXPECT_EQ(numbers.size(), held.size()) << "two reservations share a port";

    FakeQuoteServer server;
    ASSERT_TRUE(server.start(held.front().number()));
    EXPECT_EQ(server.port(), held.front().number());
    server.stopListening();
    // Meanwhile other sockets ask the kernel for ports and keep them.
    std::vector<int> others;
    for (int n = 0; n < 200; ++n) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) others.push_back(fd);
    }
    EXPECT_TRUE(server.resumeListening());
    for (int fd : others) ::close(fd);
    auto client = connectTo(server.port());
    EXPECT_NE(client, nullptr);
    EXPECT_TRUE(server.waitForConnections(1));
}

}  // namespace
}  // namespace nuvela
