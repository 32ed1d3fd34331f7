#pragma once
// A scriptable boot server for tests (and the market simulator): it listens on 127.0.0.1
// at a kernel-chosen port, reads one 169-byte boot request per connection, records it
// decoded, and answers by script: the given bytes (at once or in pieces), a close at once,
// or a stall (the request is read, no answer ever comes). After answering it waits for the
// client to close its side and records that. A served connection's socket is closed and
// its thread joined at once (only its record stays); a connection that lasts a minute is
// dropped.
//
// Threads: one accepts, one serves each connection. stop() (also run by the destructor)
// shuts every socket down first, so it returns at once even while a connection stalls,
// and joins every thread it started.
//
//   FakeBootServer boot;
//   ASSERT_TRUE(boot.start());
//   boot.setScript(BootScript::answering(BootAnswer::withConfig(xml).encode()));
//   ... log on with the account's host 127.0.0.1 and port boot.port() ...
//   ASSERT_TRUE(boot.waitForRequests(1));
#include "platform/Timing.h"
#include "support/boot/BootRequestRecord.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nuvela {

class TcpStream;

struct BootScript {
    enum class Mode { Answer, CloseAtOnce, Stall };
    Mode mode = Mode::Answer;
    Bytes answer;
    std::size_t chunkSize = 0;  // 0: one write; else writes of this many bytes
    Millis chunkDelay{0};       // pause between two pieces

    static BootScript answering(Bytes answer, std::size_t chunkSize = 0, Millis chunkDelay = Millis(0));
    static BootScript closeAtOnce();
    static BootScript stall();
};

class FakeBootServer {
public:
    using Clock = std::chrono::steady_clock;

    FakeBootServer();
    ~FakeBootServer();
    FakeBootServer(const FakeBootServer&) = delete;
    FakeBootServer& operator=(const FakeBootServer&) = delete;

    // Binds 127.0.0.1:0, listens and starts the accept thread; false when that failed.
    bool start();
    void stop();  // idempotent
    int port() const;

    // The script of every connection accepted from now on (default: answer nothing, close).
    void setScript(BootScript script);

    std::vector<BootRequestRecord> requests() const;  // in arrival order
    bool waitForRequests(std::size_t count, Millis timeout = Millis(5000)) const;
    int connectionCount() const;  // accepted so far
    bool waitForConnections(int count, Millis timeout = Millis(5000)) const;
    std::vector<Clock::time_point> acceptTimes() const;
    // True once the client closed connection `connectionId` (1, 2, ...) after the answer.
    bool waitForPeerClose(int connectionId, Millis timeout = Millis(5000)) const;

private:
    struct Connection {
        std::shared_ptr<TcpStream> stream;
        Clock::time_point accepted;
        bool peerClosed = false;
    };

    void acceptLoop();
    void finish(int connectionId);
    void reapFinished();
    void serve(int connectionId, std::shared_ptr<TcpStream> stream, BootScript script);
    Bytes readRequest(TcpStream& stream);
    bool answer(TcpStream& stream, const BootScript& script);
    void readUntilPeerCloses(TcpStream& stream);
    bool pause(Millis delay);  // false when stop() interrupted it
    template <class Predicate>
    bool waitUntil(Millis timeout, Predicate predicate) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    BootScript script_;
    std::vector<BootRequestRecord> requests_;
    std::map<int, Connection> connections_;
    std::map<int, std::thread> threads_;  // connections still being served
    std::vector<int> finished_;           // served, their threads not yet joined
    std::thread acceptThread_;
};

}  // namespace nuvela
