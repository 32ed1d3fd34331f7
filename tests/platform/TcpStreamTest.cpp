#include "platform/TcpStream.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A socket bound to 127.0.0.1 on a port the kernel picks; listening only when asked.
class LoopbackSocket {
public:
    explicit LoopbackSocket(std::optional<int> backlog) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("bind failed");
        port_ = ntohs(address.sin_port);
        if (backlog && ::listen(fd_, *backlog) != 0) throw std::runtime_error("listen failed");
    }
    ~LoopbackSocket() { ::close(fd_); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int port() const { return port_; }
    std::unique_ptr<TcpStream> accept() { return std::make_unique<TcpStream>(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A connected client and server pair over loopback.
struct Pair {
    LoopbackSocket listener{16};
    std::unique_ptr<TcpStream> client;
    std::unique_ptr<TcpStream> server;
    Pair() {
        client = TcpStream::connect("127.0.0.1", listener.port(), 2s);
        if (!client) throw std::runtime_error("connect failed");
        server = listener.accept();
    }
    // A fixed small receive buffer (no auto-tuning), so a peer that does not read
    // really stops a writer.
    void limitServerReceiveBuffer() {
        const int size = 64 << 10;
        ::setsockopt(server->fd(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
};

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(TcpStreamConnectTest, ConnectsWithNoDelayAndCarriesBytesBothWays) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        LoopbackSocket listener(16);
        StreamError error = StreamError::Other;
        auto client = TcpStream::connect(host, listener.port(), 2s, &error);
        ASSERT_TRUE(client) << host << ": " << toString(error);
        EXPECT_EQ(error, StreamError::None);
        int noDelay = 0;
        socklen_t length = sizeof noDelay;
        ASSERT_EQ(::getsockopt(client->fd(), IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
        EXPECT_NE(noDelay, 0);

        auto server = listener.accept();
        ASSERT_TRUE(client->writeAll("ping", 4));
        char buffer[8] = {};
        ASSERT_EQ(server->readSome(buffer, sizeof buffer), 4);
        EXPECT_EQ(std::string(buffer, 4), "ping");
        server->close();
        EXPECT_EQ(client->readSome(buffer, sizeof buffer), 0) << "peer's close is end of stream";
    }
}

TEST(TcpStreamConnectTest, BoundPortWithoutListenerIsRefused) {
    LoopbackSocket notListening(std::nullopt);  // keeps the port from being reused
    StreamError error = StreamError::None;
    auto stream = TcpStream::connect("127.0.0.1", notListening.port(), 5s, &error);
    EXPECT_FALSE(stream);
    EXPECT_EQ(error, StreamError::Refused);
}

TEST(TcpStreamConnectTest, InvalidPortFailsWithoutConnecting) {
    for (int port : {0, -1, 65536}) {
        StreamError error = StreamError::None;
        EXPECT_FALSE(TcpStream::connect("127.0.0.1", port, 1s, &error)) << port;
        EXPECT_EQ(error, StreamError::Other);
    }
}

// A listener whose accept queue is full drops further handshakes, so connect must give
// up at its timeout instead of hanging.
TEST(TcpStreamConnectTest, UnansweredHandshakeTimesOut) {
    LoopbackSocket listener(0);
    std::vector<std::unique_ptr<TcpStream>> queued;
    constexpr auto timeout = 150ms;
    for (int attempt = 0; attempt < 16; ++attempt) {
        StreamError error = StreamError::None;
        const auto start = Clock::now();
        auto stream = TcpStream::connect("127.0.0.1", listener.port(), timeout, &error);
        if (stream) {
            queued.push_back(std::move(stream));
            continue;
        }
        if (error != StreamError::Timeout)
            GTEST_SKIP() << "this kernel answers a full accept queue with " << toString(error);
        EXPECT_GE(millisSince(start), 140.0);
        return;
    }
    GTEST_SKIP() << "the accept queue never filled";
}

struct ReadTimeoutCase {
    const char* name;
    std::optional<std::chrono::milliseconds> idle;
    std::optional<std::chrono::milliseconds> deadlineIn;
    double expectedMillis;  // the earlier of the two
};

class TcpStreamReadTimeoutTest : public ::testing::TestWithParam<ReadTimeoutCase> {};

TEST_P(TcpStreamReadTimeoutTest, SilentPeerTimesOutTheRead) {
    const auto& c = GetParam();
    Pair pair;
    const auto start = Clock::now();  // before the deadline is set, so no delay shortens it
    pair.client->setIdleTimeout(c.idle);
    if (c.deadlineIn) pair.client->setDeadline(start + *c.deadlineIn);
    char byte;
    EXPECT_EQ(pair.client->readSome(&byte, 1), -1);
    EXPECT_EQ(pair.client->lastError(), StreamError::Timeout);
    EXPECT_GE(millisSince(start), c.expectedMillis - 5);
    EXPECT_FALSE(pair.client->isClosed()) << "a timeout leaves closing to the owner";
}

INSTANTIATE_TEST_SUITE_P(Cases, TcpStreamReadTimeoutTest,
                         ::testing::Values(ReadTimeoutCase{"IdleOnly", 80ms, std::nullopt, 80},
                                           ReadTimeoutCase{"DeadlineOnly", std::nullopt, 80ms, 80},
                                           ReadTimeoutCase{"DeadlineFirst", 5s, 80ms, 80},
                                           ReadTimeoutCase{"IdleFirst", 80ms, 5s, 80},
                                           ReadTimeoutCase{"DeadlinePassed", std::nullopt, -1ms, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The idle timeout restarts with every read, the deadline does not: a peer that trickles
// a byte now and then keeps an idle-bounded read going but not one past the deadline.
TEST(TcpStreamReadTest, TrickleKeepsIdleTimeoutAliveButNotTheDeadline) {
    Pair pair;
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        while (!stop) {
            if (!pair.server->writeAll("x", 1)) break;
            std::this_thread::sleep_for(20ms);
        }
    });
    pair.client->setIdleTimeout(1s);
    char byte;
    for (int i = 0; i < 5; ++i) ASSERT_EQ(pair.client->readSome(&byte, 1), 1);

    const auto start = Clock::now();
    pair.client->setDeadline(start + 150ms);
    ssize_t n;
    while ((n = pair.client->readSome(&byte, 1)) == 1) {
    }
    EXPECT_EQ(n, -1);
    EXPECT_EQ(pair.client->lastError(), StreamError::Timeout);
    EXPECT_GE(millisSince(start), 140.0);
    stop = true;
    trickle.join();
}

// Another thread ends a read that would otherwise wait forever; a second thread closing
// at the same moment must be harmless. The read reports Closed, not a timeout or a reset.
TEST(TcpStreamCloseTest, ShutdownOrCloseFromAnotherThreadWakesBlockedRead) {
    for (bool useClose : {false, true}) {
        Pair pair;
        pair.client->setIdleTimeout(20s);  // safety net; the read must end long before
        std::atomic<bool> reading{false};
        ssize_t result = 0;
        std::thread reader([&] {
            char buffer[16];
            reading = true;
            result = pair.client->readSome(buffer, sizeof buffer);
        });
        while (!reading) std::this_thread::yield();
        std::this_thread::sleep_for(30ms);  // let it block inside poll
        std::thread second([&] { pair.client->close(); });
        if (useClose) pair.client->close();
        else pair.client->shutdown();
        reader.join();
        second.join();
        EXPECT_EQ(result, -1) << (useClose ? "close" : "shutdown");
        EXPECT_EQ(pair.client->lastError(), StreamError::Closed);
        EXPECT_TRUE(pair.client->isClosed());
        char byte;
        EXPECT_EQ(pair.client->readSome(&byte, 1), -1) << "reads after close fail at once";
        EXPECT_FALSE(pair.client->writeAll("x", 1));
    }
}

TEST(TcpStreamCloseTest, CloseWakesWriterBlockedOnAPeerThatDoesNotRead) {
    Pair pair;
    pair.limitServerReceiveBuffer();
    const std::string big(16 << 20, 'w');  // more than both socket buffers hold
    bool written = true;
    std::thread writer([&] { written = pair.client->writeAll(big.data(), big.size()); });
    std::this_thread::sleep_for(50ms);
    pair.client->close();
    writer.join();
    EXPECT_FALSE(written);
    EXPECT_EQ(pair.client->lastError(), StreamError::Closed);
}

// Writing to a peer that has gone away fails with a reset; no SIGPIPE (which would end
// this process: the test does not ignore it).
TEST(TcpStreamWriteTest, WriteToClosedPeerFailsWithoutSignal) {
    Pair pair;
    pair.server->close();
    pair.client->setDeadline(Clock::now() + 10s);
    const std::string chunk(1 << 20, 'p');
    bool ok = true;
    for (int i = 0; i < 8 && ok; ++i) ok = pair.client->writeAll(chunk.data(), chunk.size());
    EXPECT_FALSE(ok);
    EXPECT_EQ(pair.client->lastError(), StreamError::Reset);
}

TEST(TcpStreamWriteTest, WriteAllDeliversEveryByteToASlowReader) {
    Pair pair;
    std::string sent(6 << 20, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>((i * 131) >> 3);
    std::string received;
    std::thread reader([&] {
        std::vector<char> buffer(32 << 10);
        for (int reads = 0;; ++reads) {
            const ssize_t n = pair.server->readSome(buffer.data(), buffer.size());
            if (n <= 0) break;
            received.append(buffer.data(), static_cast<std::size_t>(n));
            if (reads % 16 == 0) std::this_thread::sleep_for(1ms);
        }
    });
    EXPECT_TRUE(pair.client->writeAll(sent.data(), sent.size()));
    pair.client->shutdown();
    reader.join();
    ASSERT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent) << "bytes differ";
}

TEST(TcpStreamWriteTest, WriteBlockedPastTheDeadlineTimesOut) {
    Pair pair;
    pair.limitServerReceiveBuffer();
    const std::string big(16 << 20, 'd');
    const auto start = Clock::now();
    pair.client->setDeadline(start + 100ms);
    EXPECT_FALSE(pair.client->writeAll(big.data(), big.size()));
    EXPECT_EQ(pair.client->lastError(), StreamError::Timeout);
    EXPECT_GE(millisSince(start), 95.0);
}

}  // namespace
}  // namespace nuvela
