#include "FakeQuoteServer.h"
#include "ReservedPort.h"

#include "quote/wire/Vesk3PacketBuffer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <mutex>
#include <utility>
#include <vector>

namespace nuvela {

namespace {

int openLoopbackListener(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    // Lets resumeListening() bind the same port while accepted connections still use it.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int localPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

int peerPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

enum class SendResult { Sent, Failed, Stuck };

// Sends every byte without ever blocking for longer than `timeout` at a time: a reader
// that takes nothing for that long is stuck.
SendResult sendAll(int fd, const uint8_t* data, std::size_t size, Millis timeout) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{fd, POLLOUT, 0};
            const int ready = ::poll(&writable, 1, int(timeout.count()));
            if (ready == 0) return SendResult::Stuck;
            continue;  // writable, or an error the next send reports
        }
        return SendResult::Failed;
    }
    return SendResult::Sent;
}

void signalEvent(int eventFd) {
    if (eventFd < 0) return;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(eventFd, &one, sizeof one);
}

void drainEvent(int eventFd) {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(eventFd, &count, sizeof count);
}

// The header fields of whatever bytes are held, read with the wire codec.
FrameReader headerOf(const Bytes& bytes) {
    return FrameReader(Bytes(bytes.begin(), bytes.begin() + std::min(bytes.size(), kFrameHeaderSize)));
}

}  // namespace

// One accepted socket and the thread that serves it. The descriptor is closed only when
// the last reference goes, after the thread has been joined, so a shutdown() from any
// thread never hits a reused descriptor.
class FakeQuoteServer::Connection {
public:
    Connection(int id, int fd, int wakeFd) : id(id), fd(fd), wakeFd(wakeFd) {}
    ~Connection() {
        ::close(fd);
        if (wakeFd >= 0) ::close(wakeFd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void wake() const { signalEvent(wakeFd); }

    const int id;
    const int fd;
    const int wakeFd;          // an eventfd: the serving thread re-reads its state
    std::thread thread;        // joined by the accept thread (reaping) or by stop()
    std::mutex writeMutex;     // one write, all its chunks, at a time
    // Guarded by writeMutex: bytes handed to the kernel so far, and since when bytes have
    // waited in the send queue (with the count handed by then, all of which the client
    // must take to end the wait).
    std::size_t handed = 0;
    std::optional<Clock::time_point> waitingSince;
    std::size_t waitingMark = 0;
    // Guarded by the server's mutex.
    std::optional<std::size_t> dropAfterBytes;
    bool finished = false;     // serve() has returned
};

FakeQuoteServer::FakeQuoteServer() = default;

FakeQuoteServer::~FakeQuoteServer() { stop(); }

// ---- life ------------------------------------------------------------------------------

bool FakeQuoteServer::start(int port) {
    std::lock_guard lock(mutex_);
    if (started_) return false;
    started_ = true;
    acceptWakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    listenFd_ = openLoopbackListener(port);
    if (acceptWakeFd_ < 0 || listenFd_ < 0) return false;
    port_ = localPort(listenFd_);
    listenState_ = ListenState::Listening;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void FakeQuoteServer::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!started_ || stopping_) return;
        stopping_ = true;
    }
    changed_.notify_all();
    signalEvent(acceptWakeFd_);
    if (acceptThread_.joinable()) acceptThread_.join();

    std::map<int, ConnectionPtr> live;
    {
        std::lock_guard lock(mutex_);
        live.swap(connections_);
        for (auto& [id, info] : infos_) {
            if (info.open()) info.closedByServer = true;
        }
    }
    changed_.notify_all();
    // Shut every socket down first: a thread blocked in poll, recv or send returns at once.
    for (auto& [id, connection] : live) {
        ::shutdown(connection->fd, SHUT_RDWR);
        connection->wake();
    }
    for (auto& [id, connection] : live) {
        if (connection->thread.joinable()) connection->thread.join();
    }
    std::lock_guard lock(mutex_);
    if (listenFd_ >= 0) ::close(listenFd_);
    if (acceptWakeFd_ >= 0) ::close(acceptWakeFd_);
    listenFd_ = -1;
    acceptWakeFd_ = -1;
}

int FakeQuoteServer::port() const { return port_; }

int FakeQuoteServer::unusedPort() {
    // Held for the life of the process: while held, no other test's server is started on it
    // and the kernel never hands it out, so a connect there is refused however busy the machine.
    static std::mutex heldMutex;
    static auto* held = new std::vector<test::ReservedPort>;  // leaked: outlives every caller
    test::ReservedPort port = test::ReservedPort::take();
    if (!port.valid()) return 0;
    const int number = port.number();
    std::lock_guard lock(heldMutex);
    held->push_back(std::move(port));
    return number;
}

void FakeQuoteServer::stopListening() {
    std::unique_lock lock(mutex_);
    if (!started_ || stopping_) return;
    listenState_ = ListenState::Paused;
    signalEvent(acceptWakeFd_);
    changed_.wait(lock, [&] { return stopping_ || listenFd_ < 0; });
}

bool FakeQuoteServer::resumeListening() {
    std::unique_lock lock(mutex_);
    if (!started_ || stopping_) return false;
    if (listenState_ == ListenState::Listening) return true;
    listenState_ = ListenState::Resuming;
    signalEvent(acceptWakeFd_);
    changed_.wait(lock, [&] { return stopping_ || listenState_ != ListenState::Resuming; });
    return listenState_ == ListenState::Listening && !stopping_;
}

void FakeQuoteServer::setWriteTimeout(Millis timeout) {
    std::lock_guard lock(mutex_);
    writeTimeout_ = timeout;
}

void FakeQuoteServer::setRecording(bool on) {
    std::lock_guard lock(mutex_);
    recording_ = on;
    if (!on) frames_.clear();
}

void FakeQuoteServer::setForgetEndedConnections(bool on) {
    std::lock_guard lock(mutex_);
    forgetEnded_ = on;
}

int FakeQuoteServer::onConnectionEnd(ConnectionEndHandler handler) {
    std::lock_guard lock(mutex_);
    const int token = nextEndHandler_++;
    endHandlers_[token] = std::move(handler);
    return token;
}

void FakeQuoteServer::removeConnectionEndHandler(int token) {
    std::lock_guard lock(mutex_);
    endHandlers_.erase(token);
}

void FakeQuoteServer::setMaxBodyLength(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    maxBodyLength_ = bytes;
}

// ---- accepting -------------------------------------------------------------------------

void FakeQuoteServer::acceptLoop() {
    while (followListenState()) {
        // listenFd_ changes only on this thread, so reading it here needs no lock.
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {acceptWakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) drainEvent(acceptWakeFd_);
        if (fds[0].revents & POLLIN) {
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) adopt(fd);
        }
        reapFinished();
    }
}

// Applies a pending stopListening()/resumeListening(); false once the server stops.
bool FakeQuoteServer::followListenState() {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    if (listenState_ == ListenState::Paused && listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        changed_.notify_all();
    } else if (listenState_ == ListenState::Resuming) {
        listenFd_ = openLoopbackListener(port_);
        listenState_ = listenFd_ >= 0 ? ListenState::Listening : ListenState::Failed;
        changed_.notify_all();
    }
    return true;
}

void FakeQuoteServer::adopt(int fd) {
    ConnectionPolicy policy;
    int id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        if (policy_) {
            policy = *policy_;
            if (policyCount_ > 0 && --policyCount_ == 0) policy_.reset();
        }
    }
    ConnectionInfo info;
    info.id = id;
    info.peerPort = peerPort(fd);
    info.accepted = Clock::now();
    info.stalled = policy.stall;
    info.closedByServer = policy.closeOnAccept;
    if (policy.closeOnAccept) {
        ::close(fd);
        {
            std::lock_guard lock(mutex_);
            if (!forgetEnded_) infos_[id] = info;
            ++accepted_;
        }
        changed_.notify_all();
        return;
    }
    auto connection = std::make_shared<Connection>(id, fd, ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    connection->dropAfterBytes = policy.dropAfterBytes;
    {
        // The record and the connection appear together: a test that saw the connection
        // counted can act on it at once (stall, close, push).
        std::lock_guard lock(mutex_);
        infos_[id] = info;
        connections_[id] = connection;
        ++accepted_;
    }
    changed_.notify_all();
    connection->thread = std::thread([this, connection] { serve(connection); });
}

// Joins the threads of connections that ended, so a long-running server does not
// collect threads and descriptors.
void FakeQuoteServer::reapFinished() {
    std::vector<ConnectionPtr> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (it->second->finished) {
                finished.push_back(it->second);
                if (forgetEnded_) infos_.erase(it->first);
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& connection : finished) {
        if (connection->thread.joinable()) connection->thread.join();
    }
}

// ---- serving one connection --------------------------------------------------------------

void FakeQuoteServer::serve(const ConnectionPtr& connection) {
    Bytes pending;
    bool endOfStream = false;       // a read saw the end (or a reset)
    bool peerCloseNoticed = false;  // noticed while stalled, without reading
    for (;;) {
        bool stalled = false;
        {
            std::lock_guard lock(mutex_);
            const ConnectionInfo& info = infos_.at(connection->id);
            if (stopping_ || info.closedByServer) break;
            stalled = info.stalled;
        }
        if (!stalled) {
            if (processOne(connection, pending)) continue;
            if (endOfStream) {
                if (!pending.empty()) deliver(connection, std::exchange(pending, {}), false);
                markPeerClosed(connection);
                break;
            }
        }
        // Stalled, the socket is watched only for the peer's close (POLLRDHUP reads nothing).
        pollfd fds[2] = {{stalled && peerCloseNoticed ? -1 : connection->fd,
                          short(stalled ? POLLRDHUP : POLLIN), 0},
                         {connection->wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents & POLLIN) drainEvent(connection->wakeFd);
        if (fds[0].revents == 0) continue;
        if (stalled) {
            peerCloseNoticed = true;
            markPeerClosed(connection);
        } else {
            endOfStream = !readAvailable(connection, pending);
        }
    }
    announceEnd(connection->id);
    {
        std::lock_guard lock(mutex_);
        connection->finished = true;
    }
    changed_.notify_all();
    signalEvent(acceptWakeFd_);  // the accept thread joins this thread
}

void FakeQuoteServer::announceEnd(int connectionId) {
    std::vector<ConnectionEndHandler> handlers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, handler] : endHandlers_) handlers.push_back(handler);
    }
    for (const auto& handler : handlers) handler(connectionId);
}

// Reads what the socket holds; false at the end of stream or on an error.
bool FakeQuoteServer::readAvailable(const ConnectionPtr& connection, Bytes& pending) {
    uint8_t chunk[64 * 1024];
    ssize_t n = ::recv(connection->fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (n == 0) return false;
    pending.insert(pending.end(), chunk, chunk + n);
    std::lock_guard lock(mutex_);
    infos_.at(connection->id).bytesReceived += std::size_t(n);
    return true;
}

// Takes one frame off the front of `pending` and delivers it; false when no whole frame
// is held yet.
bool FakeQuoteServer::processOne(const ConnectionPtr& connection, Bytes& pending) {
    if (pending.size() < kFramePrefixSize) return false;
    const std::size_t bodyLength = headerOf(pending).bodyLength();
    std::size_t maxBody = 0;
    {
        std::lock_guard lock(mutex_);
        maxBody = maxBodyLength_;
    }
    if (bodyLength > maxBody) {
        // Never wait for (or buffer) a body this large: record what is held and start
        // framing afresh with the next bytes.
        deliver(connection, std::exchange(pending, {}), false);
        return true;
    }
    const std::size_t total = kFramePrefixSize + bodyLength;
    if (pending.size() < total) return false;
    Bytes frame(pending.begin(), pending.begin() + std::ptrdiff_t(total));
    pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(total));
    deliver(connection, std::move(frame), true);
    return true;
}

// Records the bytes, then runs the handler of a complete frame on this thread.
void FakeQuoteServer::deliver(const ConnectionPtr& connection, Bytes bytes, bool complete) {
    const FrameReader header = headerOf(bytes);
    InboundFrame frame;
    frame.connectionId = connection->id;
    frame.arrival = Clock::now();
    frame.opcode = header.opcode();
    frame.packageType = header.packageType();
    frame.bytes = std::move(bytes);
    frame.complete = complete;

    FrameHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (recording_) frames_.push_back(frame);
        if (complete) {
            auto it = handlers_.find(frame.opcode);
            handler = it != handlers_.end() ? it->second : fallback_;
        }
    }
    changed_.notify_all();
    if (!handler) return;
    Responder responder(*this, connection->id);
    try {
        handler(frame, responder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "FakeQuoteServer: handler of opcode %u threw: %s\n",
                     unsigned(frame.opcode), error.what());
    }
}

void FakeQuoteServer::markPeerClosed(const ConnectionPtr& connection) {
    {
        std::lock_guard lock(mutex_);
        ConnectionInfo& info = infos_.at(connection->id);
        // An end the server caused itself is not the peer's close.
        if (stopping_ || info.closedByServer) return;
        info.closedByPeer = true;
    }
    changed_.notify_all();
}

// ---- writing -----------------------------------------------------------------------------

bool FakeQuoteServer::write(const ConnectionPtr& connection, const Bytes& bytes,
                            std::size_t chunkSize, Millis delay) {
    std::lock_guard writeLock(connection->writeMutex);
    std::size_t limit = bytes.size();
    bool cut = false;
    Millis timeout{0};
    {
        std::lock_guard lock(mutex_);
        timeout = writeTimeout_;
        const ConnectionInfo* info = infoLocked(connection->id);
        if (stopping_ || !info || info->closedByServer || info->halfClosed) return false;
        if (connection->dropAfterBytes) {
            limit = std::min(limit, *connection->dropAfterBytes);
            connection->dropAfterBytes.reset();
            cut = true;
        }
    }
    const std::size_t step = chunkSize == 0 ? std::max<std::size_t>(limit, 1) : chunkSize;
    std::size_t sent = 0;
    bool ok = true;
    while (ok && sent < limit) {
        if (sent > 0 && delay.count() > 0 && pauseInterrupted(connection, delay)) {
            ok = false;
            break;
        }
        // A client that has left bytes untaken for the whole timeout gets no more.
        if (!peerKeepsUp(*connection, timeout)) {
            ok = false;
            cut = true;
            break;
        }
        Millis left = timeout;
        if (connection->waitingSince)
            left = std::max(Millis(1), timeout - std::chrono::duration_cast<Millis>(Clock::now() - *connection->waitingSince));
        const std::size_t n = std::min(step, limit - sent);
        const SendResult result = sendAll(connection->fd, bytes.data() + sent, n, left);
        ok = result == SendResult::Sent;
        if (result == SendResult::Stuck) {
            // A client that stopped reading is dropped: it must not hold up the pushes
            // to everyone else (the caller may be the market's feed).
            cut = true;
        } else if (ok) {
            sent += n;
            connection->handed += n;
            std::lock_guard lock(mutex_);
            if (ConnectionInfo* info = infoLocked(connection->id)) info->bytesSent += n;
        }
    }
    if (ok && !cut) peerKeepsUp(*connection, timeout);  // starts the wait when these bytes stay queued
    if (cut) shutdownConnection(connection);
    return ok;
}

// Whether the client takes what it is sent. The kernel's send queue holds the bytes the
// client's window has not taken yet: from the moment some stay there, all that was
// handed by then must be taken within the timeout.
bool FakeQuoteServer::peerKeepsUp(Connection& connection, Millis timeout) {
    int queued = 0;
    if (::ioctl(connection.fd, TIOCOUTQ, &queued) != 0 || queued < 0) return true;  // unknown: the sends decide
    const std::size_t taken = connection.handed - std::min(connection.handed, std::size_t(queued));
    const auto now = Clock::now();
    if (connection.waitingSince && taken >= connection.waitingMark) connection.waitingSince.reset();
    if (!connection.waitingSince && queued > 0) {
        connection.waitingSince = now;
        connection.waitingMark = connection.handed;
    }
    return !connection.waitingSince || now - *connection.waitingSince < timeout;
}

// Waits between chunks; true when the connection was closed or the server stopped meanwhile.
bool FakeQuoteServer::pauseInterrupted(const ConnectionPtr& connection, Millis delay) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, delay, [&] {
        const ConnectionInfo* info = infoLocked(connection->id);
        return stopping_ || !info || info->closedByServer;
    });
}

void FakeQuoteServer::shutdownConnection(const ConnectionPtr& connection) {
    {
        std::lock_guard lock(mutex_);
        if (ConnectionInfo* info = infoLocked(connection->id)) info->closedByServer = true;
    }
    ::shutdown(connection->fd, SHUT_RDWR);
    connection->wake();
    changed_.notify_all();
}

ConnectionInfo* FakeQuoteServer::infoLocked(int connectionId) {
    const auto it = infos_.find(connectionId);
    return it == infos_.end() ? nullptr : &it->second;
}

FakeQuoteServer::ConnectionPtr FakeQuoteServer::find(int connectionId) const {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(connectionId);
    return it != connections_.end() ? it->second : nullptr;
}

// ---- script --------------------------------------------------------------------------------

void FakeQuoteServer::onOpcode(uint16_t opcode, FrameHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_[opcode] = std::move(handler);
}

void FakeQuoteServer::answerWith(uint16_t opcode, Bytes frame) {
    answerWith(opcode, std::vector<Bytes>{std::move(frame)});
}

void FakeQuoteServer::answerWith(uint16_t opcode, std::vector<Bytes> frames) {
    onOpcode(opcode, [frames = std::move(frames)](const InboundFrame&, Responder& responder) {
        for (const Bytes& frame : frames) responder.send(frame);
    });
}

void FakeQuoteServer::onOtherOpcodes(FrameHandler handler) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(handler);
}

void FakeQuoteServer::clearHandler(uint16_t opcode) {
    std::lock_guard lock(mutex_);
    handlers_.erase(opcode);
}

void FakeQuoteServer::clearHandlers() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
    fallback_ = nullptr;
}

// ---- what arrived ----------------------------------------------------------------------------

template <class Predicate>
bool FakeQuoteServer::waitUntil(Millis timeout, Predicate predicate) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, predicate);
}

std::vector<InboundFrame> FakeQuoteServer::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

namespace {

std::vector<InboundFrame> completeWithOpcode(const std::vector<InboundFrame>& frames,
                                             std::optional<uint16_t> opcode) {
    std::vector<InboundFrame> matching;
    for (const InboundFrame& frame : frames) {
        if (frame.complete && (!opcode || frame.opcode == *opcode)) matching.push_back(frame);
    }
    return matching;
}

}  // namespace

std::vector<InboundFrame> FakeQuoteServer::framesWithOpcode(uint16_t opcode) const {
    std::lock_guard lock(mutex_);
    return completeWithOpcode(frames_, opcode);
}

std::vector<InboundFrame> FakeQuoteServer::framesOnConnection(int connectionId) const {
    std::lock_guard lock(mutex_);
    std::vector<InboundFrame> matching;
    for (const InboundFrame& frame : frames_) {
        if (frame.connectionId == connectionId) matching.push_back(frame);
    }
    return matching;
}

void FakeQuoteServer::clearFrames() {
    std::lock_guard lock(mutex_);
    frames_.clear();
}

bool FakeQuoteServer::waitForFrames(const FramePredicate& predicate, Millis timeout) const {
    return waitUntil(timeout, [&] { return predicate(frames_); });
}

std::vector<InboundFrame> FakeQuoteServer::waitForFrames(std::size_t count,
                                                         std::optional<uint16_t> opcode,
                                                         Millis timeout) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] {
        return std::count_if(frames_.begin(), frames_.end(), [&](const InboundFrame& frame) {
                   return frame.complete && (!opcode || frame.opcode == *opcode);
               }) >= std::ptrdiff_t(count);
    });
    return completeWithOpcode(frames_, opcode);
}

std::optional<InboundFrame> FakeQuoteServer::waitForFrame(uint16_t opcode, Millis timeout) const {
    std::vector<InboundFrame> matching = waitForFrames(1, opcode, timeout);
    if (matching.empty()) return std::nullopt;
    return matching.front();
}

// ---- connections -------------------------------------------------------------------------------

int FakeQuoteServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

bool FakeQuoteServer::waitForConnections(int count, Millis timeout) const {
    return waitUntil(timeout, [&] { return accepted_ >= count; });
}

std::vector<int> FakeQuoteServer::openConnections() const {
    std::lock_guard lock(mutex_);
    std::vector<int> ids;
    for (const auto& [id, info] : infos_) {
        if (info.open()) ids.push_back(id);
    }
    return ids;
}

bool FakeQuoteServer::waitForOpenConnections(std::size_t count, Millis timeout) const {
    return waitUntil(timeout, [&] {
        return std::size_t(std::count_if(infos_.begin(), infos_.end(),
                                         [](const auto& entry) { return entry.second.open(); })) == count;
    });
}

std::optional<ConnectionInfo> FakeQuoteServer::connection(int connectionId) const {
    std::lock_guard lock(mutex_);
    auto it = infos_.find(connectionId);
    if (it == infos_.end()) return std::nullopt;
    return it->second;
}

std::vector<ConnectionInfo> FakeQuoteServer::connections() const {
    std::lock_guard lock(mutex_);
    std::vector<ConnectionInfo> all;
    for (const auto& [id, info] : infos_) all.push_back(info);
    return all;
}

bool FakeQuoteServer::isClosedByPeer(int connectionId) const {
    std::lock_guard lock(mutex_);
    auto it = infos_.find(connectionId);
    return it != infos_.end() && it->second.closedByPeer;
}

bool FakeQuoteServer::waitForPeerClose(int connectionId, Millis timeout) const {
    return waitUntil(timeout, [&] {
        auto it = infos_.find(connectionId);
        return it != infos_.end() && it->second.closedByPeer;
    });
}

// ---- pushes and raw control ---------------------------------------------------------------------

bool FakeQuoteServer::pushFrame(int connectionId, const Bytes& frame) {
    ConnectionPtr connection = find(connectionId);
    return connection && write(connection, frame, 0, Millis(0));
}

int FakeQuoteServer::pushToAll(const Bytes& frame) {
    std::vector<ConnectionPtr> open;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, connection] : connections_) {
            if (infos_.at(id).open()) open.push_back(connection);
        }
    }
    int delivered = 0;
    for (const ConnectionPtr& connection : open) {
        if (write(connection, frame, 0, Millis(0))) ++delivered;
    }
    return delivered;
}

bool FakeQuoteServer::sendRaw(int connectionId, const Bytes& bytes, std::size_t chunkSize,
                              Millis delayBetweenChunks) {
    ConnectionPtr connection = find(connectionId);
    return connection && write(connection, bytes, chunkSize, delayBetweenChunks);
}

void FakeQuoteServer::closeConnection(int connectionId) {
    if (ConnectionPtr connection = find(connectionId)) shutdownConnection(connection);
}

void FakeQuoteServer::halfClose(int connectionId) {
    ConnectionPtr connection = find(connectionId);
    if (!connection) return;
    {
        std::lock_guard lock(mutex_);
        if (ConnectionInfo* info = infoLocked(connectionId)) info->halfClosed = true;
    }
    ::shutdown(connection->fd, SHUT_WR);
    changed_.notify_all();
}

void FakeQuoteServer::stall(int connectionId) {
    ConnectionPtr connection = find(connectionId);
    if (!connection) return;
    {
        std::lock_guard lock(mutex_);
        if (ConnectionInfo* info = infoLocked(connectionId)) info->stalled = true;
    }
    connection->wake();
}

void FakeQuoteServer::resume(int connectionId) {
    ConnectionPtr connection = find(connectionId);
    if (!connection) return;
    {
        std::lock_guard lock(mutex_);
        if (ConnectionInfo* info = infoLocked(connectionId)) info->stalled = false;
    }
    connection->wake();
}

void FakeQuoteServer::dropAfterBytes(int connectionId, std::size_t n) {
    ConnectionPtr connection = find(connectionId);
    if (!connection) return;
    std::lock_guard lock(mutex_);
    connection->dropAfterBytes = n;
}

void FakeQuoteServer::setNextConnectionsPolicy(ConnectionPolicy policy, int count) {
    std::lock_guard lock(mutex_);
    if (count == 0) {
        policy_.reset();
        return;
    }
    policy_ = policy;
    policyCount_ = count;
}

void FakeQuoteServer::clearNextConnectionsPolicy() { setNextConnectionsPolicy({}, 0); }

}  // namespace nuvela
