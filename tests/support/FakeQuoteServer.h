#pragma once
// A scriptable quote server for tests (and the market simulator): it listens on
// 127.0.0.1 at a kernel-chosen port, records every frame the clients send, answers them
// by script, pushes frames on command and misbehaves on command (chunked writes, closes,
// half-closes, stalls, replies cut short, refused connections).
//
// Threads: one accepts, one serves each connection (reads, records, runs the handlers).
// Handlers run on their connection's thread without any server lock held, so they may
// call every method of the server except stop(). stop() (also run by the destructor) shuts every
// socket down first, so it returns even while connection threads sit in a read, and
// joins every thread it started.
//
// The receive path takes anything: bytes are framed by the 10-byte prefix's body length;
// a prefix announcing more than maxBodyLength() bytes, and a tail left when the peer
// closes mid-frame, are recorded as incomplete frames.
//
//   FakeQuoteServer server;
//   ASSERT_TRUE(server.start());
//   server.answerWith(120, FrameBuilder(120).writeDWord(0).write4Word(0).build());
//   ... connect a client to 127.0.0.1:server.port() ...
//   auto syncs = server.waitForFrames(1, 120);
//   ASSERT_EQ(syncs.size(), 1u);
#include "FrameBuilder.h"
#include "FrameReader.h"
#include "InboundFrame.h"
#include "Responder.h"
#include "platform/Timing.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace nuvela {

// A script step: answer one inbound frame on its connection.
using FrameHandler = std::function<void(const InboundFrame& frame, Responder& responder)>;

// What the server knows about one accepted connection.
struct ConnectionInfo {
    int id = 0;
    int peerPort = 0;  // the client's local port
    std::chrono::steady_clock::time_point accepted;
    bool closedByPeer = false;    // a read saw the end of stream (or a reset) from the client
    bool closedByServer = false;  // closeConnection, a dropped reply, close-on-accept or stop()
    bool halfClosed = false;      // the server shut down its sending side
    bool stalled = false;
    std::size_t bytesReceived = 0;
    std::size_t bytesSent = 0;

    bool open() const { return !closedByPeer && !closedByServer; }
};

// Misbehaviour applied to connections as they are accepted.
struct ConnectionPolicy {
    bool closeOnAccept = false;                 // accept, then close at once
    bool stall = false;                         // accepted stalled: nothing read or answered
    std::optional<std::size_t> dropAfterBytes;  // the first write is cut after n bytes, then close
};

class FakeQuoteServer {
public:
    using Clock = std::chrono::steady_clock;
    using FramePredicate = std::function<bool(const std::vector<InboundFrame>& frames)>;

    FakeQuoteServer();
    ~FakeQuoteServer();  // stop()
    FakeQuoteServer(const FakeQuoteServer&) = delete;
    FakeQuoteServer& operator=(const FakeQuoteServer&) = delete;

    // ---- life ----------------------------------------------------------------------
    // Binds 127.0.0.1:port (0: a port the kernel chooses), listens and starts the accept
    // thread. False when the socket could not be set up. A server is started at most once.
    // A server that stops listening and resumes wants a port no one else is given meanwhile:
    // a test::ReservedPort.
    bool start(int port = 0);
    // Shuts the listener and every connection down, joins every thread. Idempotent.
    void stop();
    int port() const;  // 0 before start()

    // A port on 127.0.0.1 where nothing listens for the rest of the process, so a connect
    // there is refused: reserved (see test::ReservedPort) and never released.
    static int unusedPort();

    // Closes the listener so that connects are refused (existing connections stay), and
    // reopens it on the same port. Both return once the change is in effect.
    void stopListening();
    bool resumeListening();

    // A client that leaves bytes untaken for this long is dropped (closedByServer): the
    // time runs from the first byte that stayed in the socket's send queue (the client's
    // window closed), not from when the kernel's buffers are full, so a client that
    // stopped reading neither blocks a push to the others nor holds megabytes for minutes.
    void setWriteTimeout(Millis timeout);  // default 2 s

    // A long-running server (the simulator) keeps nothing per ended connection: neither
    // the frames it received (nothing is recorded at all) nor the connection's record once
    // its thread is joined. Tests that read back frames or records leave both on.
    void setRecording(bool on);             // frames; default on
    void setForgetEndedConnections(bool on);  // records of ended connections; default off

    // Called on the connection's own thread when a connection has ended (either side
    // closed it, or stop()), once per connection, with no server lock held. Returns a
    // token for removeConnectionEndHandler.
    using ConnectionEndHandler = std::function<void(int connectionId)>;
    int onConnectionEnd(ConnectionEndHandler handler);
    void removeConnectionEndHandler(int token);

    // Announced body lengths above this are recorded as incomplete frames (default 16 MiB).
    void setMaxBodyLength(std::size_t bytes);

    // ---- script --------------------------------------------------------------------
    // The handler for frames of this opcode (replaces an earlier one). Frames with no
    // handler get no answer.
    void onOpcode(uint16_t opcode, FrameHandler handler);
    // Answers every frame of this opcode with these bytes (one frame, or several in order).
    void answerWith(uint16_t opcode, Bytes frame);
    void answerWith(uint16_t opcode, std::vector<Bytes> frames);
    // The handler for complete frames whose opcode has none of its own (none by default).
    void onOtherOpcodes(FrameHandler handler);
    void clearHandler(uint16_t opcode);
    void clearHandlers();  // every opcode handler and the fallback

    // ---- what arrived --------------------------------------------------------------
    std::vector<InboundFrame> frames() const;  // in arrival order, incomplete ones included
    std::vector<InboundFrame> framesWithOpcode(uint16_t opcode) const;  // complete ones only
    std::vector<InboundFrame> framesOnConnection(int connectionId) const;
    void clearFrames();
    // Waits until the predicate holds over all recorded frames; true when it did in time.
    // The predicate runs under the server's lock: it must not call the server.
    bool waitForFrames(const FramePredicate& predicate, Millis timeout = Millis(5000)) const;
    // Waits until `count` complete frames (of this opcode, or of any opcode) are recorded
    // and returns them (all that match, so possibly more; fewer when the time ran out).
    std::vector<InboundFrame> waitForFrames(std::size_t count, std::optional<uint16_t> opcode,
                                            Millis timeout = Millis(5000)) const;
    // The first complete frame of this opcode, waiting for it; nullopt on timeout.
    std::optional<InboundFrame> waitForFrame(uint16_t opcode, Millis timeout = Millis(5000)) const;

    // ---- connections ---------------------------------------------------------------
    int connectionCount() const;  // connections accepted so far (the last id), forgotten ones included
    bool waitForConnections(int count, Millis timeout = Millis(5000)) const;  // accepted >= count
    std::vector<int> openConnections() const;  // ids of the connections neither side closed
    bool waitForOpenConnections(std::size_t count, Millis timeout = Millis(5000)) const;  // exactly count open
    std::optional<ConnectionInfo> connection(int connectionId) const;
    std::vector<ConnectionInfo> connections() const;
    bool isClosedByPeer(int connectionId) const;
    bool waitForPeerClose(int connectionId, Millis timeout = Millis(5000)) const;

    // ---- pushes and raw control (from a test or from a handler) -----------------------
    // False when the connection is unknown, closed (by either side), half-closed, or the
    // write failed. A connection whose peer closed is forgotten once its thread ended.
    bool pushFrame(int connectionId, const Bytes& frame);
    int pushToAll(const Bytes& frame);  // to every open connection; returns how many took it
    // Writes bytes as they are, in chunks of chunkSize (0: one write), pausing between
    // chunks; the chunks of one call are never interleaved with other writes.
    bool sendRaw(int connectionId, const Bytes& bytes, std::size_t chunkSize = 0,
                 Millis delayBetweenChunks = Millis(0));
    void closeConnection(int connectionId);  // shutdown(SHUT_RDWR)
    void halfClose(int connectionId);        // shutdown(SHUT_WR); reading goes on
    // Stops reading and answering the connection: the client's frames wait in the
    // socket and it sees no reply. A close by the peer is still noticed.
    void stall(int connectionId);
    void resume(int connectionId);
    // The next write on the connection sends only its first n bytes, then closes it.
    void dropAfterBytes(int connectionId, std::size_t n);

    // Applies the policy to the next `count` accepted connections (count < 0: to every
    // one from now on), replacing an earlier one.
    void setNextConnectionsPolicy(ConnectionPolicy policy, int count = -1);
    void clearNextConnectionsPolicy();
    void closeNextConnectionsOnAccept(int count = -1) { setNextConnectionsPolicy({true, false, {}}, count); }
    void stallNextConnections(int count = -1) { setNextConnectionsPolicy({false, true, {}}, count); }
    void dropNextConnectionsAfterBytes(std::size_t n, int count = -1) {
        setNextConnectionsPolicy({false, false, n}, count);
    }

private:
    class Connection;
    using ConnectionPtr = std::shared_ptr<Connection>;
    enum class ListenState { Listening, Paused, Resuming, Failed };

    void acceptLoop();
    bool followListenState();
    void adopt(int fd);
    void serve(const ConnectionPtr& connection);
    bool readAvailable(const ConnectionPtr& connection, Bytes& pending);
    bool processOne(const ConnectionPtr& connection, Bytes& pending);
    void deliver(const ConnectionPtr& connection, Bytes bytes, bool complete);
    void markPeerClosed(const ConnectionPtr& connection);
    bool write(const ConnectionPtr& connection, const Bytes& bytes, std::size_t chunkSize,
               Millis delay);
    bool pauseInterrupted(const ConnectionPtr& connection, Millis delay);
    void shutdownConnection(const ConnectionPtr& connection);
    bool peerKeepsUp(Connection& connection, Millis timeout);
    void announceEnd(int connectionId);
    void reapFinished();
    ConnectionPtr find(int connectionId) const;
    ConnectionInfo* infoLocked(int connectionId);  // under mutex_; none once forgotten
    template <class Predicate>
    bool waitUntil(Millis timeout, Predicate predicate) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;  // a frame, a connection, a close, stop
    bool started_ = false;
    bool stopping_ = false;
    int listenFd_ = -1;      // written by the accept thread (and start/stop) under the lock
    int acceptWakeFd_ = -1;  // an eventfd that wakes the accept thread
    std::atomic<int> port_{0};
    ListenState listenState_ = ListenState::Listening;
    std::size_t maxBodyLength_ = 16u << 20;
    Millis writeTimeout_{2000};
    bool recording_ = true;
    bool forgetEnded_ = false;
    std::map<int, ConnectionEndHandler> endHandlers_;
    int nextEndHandler_ = 1;
    std::map<uint16_t, FrameHandler> handlers_;
    FrameHandler fallback_;
    std::vector<InboundFrame> frames_;
    std::map<int, ConnectionPtr> connections_;  // connections whose thread is not yet joined
    std::map<int, ConnectionInfo> infos_;       // every connection ever accepted
    int nextId_ = 1;
    int accepted_ = 0;  // connections whose record was made (forgotten ones included)
    std::optional<ConnectionPolicy> policy_;
    int policyCount_ = 0;  // connections the policy still applies to; < 0: all
    std::thread acceptThread_;
};

}  // namespace nuvela
