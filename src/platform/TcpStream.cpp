/*
 * Opens TCP connections and moves bytes over them, doing its socket waits in poll() so that a time
 * limit or a shutdown from another thread can end them. Connecting tries the resolved addresses in
 * turn under one time limit and wraps the first connected descriptor in a stream. Reads and writes
 * register as users of the descriptor before touching it and sign off afterwards; closing marks
 * the stream closed, and the last user out releases the descriptor. One mutex guards that
 * bookkeeping, a second the time limits, and neither is held during a wait.
 */
#include "platform/TcpStream.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace nuvela {

namespace {

using Clock = TcpStream::Clock;

// Milliseconds for poll(), rounded up so a wait never ends just before its moment.
int pollMillisUntil(Clock::time_point until) {
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    // 0.3 ms left becomes 1, not 0, which would make the caller spin or time out early.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    // Clamped because a wrapped cast could turn negative, which poll() takes as "wait forever".
    return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

// Waits for `events` on fd until `until` (forever when nullopt). 1 ready, 0 timed out,
// -1 poll failed.
int pollUntil(int fd, short events, std::optional<Clock::time_point> until) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, until ? pollMillisUntil(*until) : -1);
        // Ready also covers POLLERR and POLLHUP, so callers learn of a failure from their next
        // call on the socket.
        if (rc > 0) return 1;
        if (rc == 0) return 0;
        if (errno != EINTR) return -1;
        // Interrupted: wait again for what is left.
    }
}

StreamError connectErrorFrom(int err) {
    switch (err) {
        case ECONNREFUSED: return StreamError::Refused;
        case ETIMEDOUT: return StreamError::Timeout;
        case ECONNRESET: return StreamError::Reset;
        default: return StreamError::Other;
    }
}

bool setBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// One non-blocking connect attempt bounded by `until`; the connected descriptor or -1.
int connectOne(const addrinfo& address, Clock::time_point until, StreamError& error) {
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address.ai_protocol);
    if (fd < 0) {
        error = StreamError::Other;
        return -1;
    }
    int rc = ::connect(fd, address.ai_addr, address.ai_addrlen);
    // An interrupted connect carries on in the kernel, so EINTR is waited out like EINPROGRESS
    // instead of calling connect() again.
    if (rc != 0 && (errno == EINPROGRESS || errno == EINTR)) {
        const int ready = pollUntil(fd, POLLOUT, until);
        if (ready <= 0) {
            error = ready == 0 ? StreamError::Timeout : StreamError::Other;
            ::close(fd);
            return -1;
        }
        // Writable only means the attempt has ended; SO_ERROR tells how. Its value goes into errno
        // so that the check below treats immediate and delayed failures alike.
        int soError = 0;
        socklen_t length = sizeof soError;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) soError = errno;
        rc = soError == 0 ? 0 : -1;
        errno = soError;
    }
    if (rc != 0) {
        error = connectErrorFrom(errno);
        ::close(fd);
        return -1;
    }
    const int one = 1;
    // Non-blocking mode was needed only to bound the connect; later calls ask for it one by one
    // with MSG_DONTWAIT.
    if (!setBlocking(fd) || ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0) {
        error = StreamError::Other;
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::unique_ptr<TcpStream> TcpStream::connect(const std::string& host, int port,
                                              std::chrono::milliseconds timeout, StreamError* error) {
    StreamError why = StreamError::Other;
    auto fail = [&](StreamError e) -> std::unique_ptr<TcpStream> {
        if (error) *error = e;
        return nullptr;
    };
    if (port <= 0 || port > 65535) return fail(StreamError::Other);

    // Taken before the name lookup, so a lookup that used 2 s of a 5 s timeout leaves 3 s for the
    // addresses.
    const auto until = Clock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return fail(StreamError::Unresolved);
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);

    // On failure the caller gets the error of the last address tried: refused on the first and
    // timed out on the second reports Timeout.
    for (const addrinfo* a = addresses.get(); a; a = a->ai_next) {
        const int fd = connectOne(*a, until, why);
        if (fd >= 0) {
            if (error) *error = StreamError::None;
            return std::make_unique<TcpStream>(fd);
        }
        if (Clock::now() >= until) break;  // the whole connect shares one timeout
    }
    return fail(why);
}

TcpStream::TcpStream(int fd) : fd_(fd) {
    // With no descriptor the stream starts out fully closed: beginUse() refuses it, and neither
    // shutdown() nor close() passes a negative number to the system.
    if (fd_ < 0) {
        released_ = true;
        shutDown_ = true;
        closed_ = true;
    }
}

TcpStream::~TcpStream() { close(); }

bool TcpStream::beginUse() {
    std::lock_guard<std::mutex> lock(fdMutex_);
    // Checked under the mutex that close() holds while setting closed_, so no new user can slip in
    // once the release has been decided. A stream that was only shut down still passes.
    if (closed_.load()) {
        lastError_ = StreamError::Closed;
        return false;
    }
    ++activeUsers_;
    return true;
}

void TcpStream::endUse() {
    std::lock_guard<std::mutex> lock(fdMutex_);
    --activeUsers_;
    releaseIfIdleLocked();
}

// The descriptor is closed only when no thread is inside a call on it: closing it under
// a blocked reader would let the number be reused by an unrelated open.
void TcpStream::releaseIfIdleLocked() {
    // released_ limits ::close() to one call; a second could hit an unrelated descriptor that has
    // since received the same number.
    if (closed_.load() && activeUsers_ == 0 && !released_) {
        ::close(fd_);
        released_ = true;
    }
}

void TcpStream::shutdown() {
    std::lock_guard<std::mutex> lock(fdMutex_);
    // After the release fd_ still holds the old number, so it must not reach the system call.
    if (shutDown_ || released_) return;
    ::shutdown(fd_, SHUT_RDWR);
    shutDown_ = true;
}

void TcpStream::close() {
    // Comes first to wake a blocked reader, and before the lock because shutdown() takes the same
    // non-recursive mutex. With one reader inside, activeUsers_ is 1 and the descriptor stays open
    // until that reader's endUse().
    shutdown();
    std::lock_guard<std::mutex> lock(fdMutex_);
    closed_ = true;
    releaseIfIdleLocked();
}

void TcpStream::setDeadline(std::optional<Clock::time_point> deadline) {
    // A wait already running keeps the limit it copied; the new one counts from the next wait.
    std::lock_guard<std::mutex> lock(optionsMutex_);
    deadline_ = deadline;
}

void TcpStream::setIdleTimeout(std::optional<std::chrono::milliseconds> timeout) {
    std::lock_guard<std::mutex> lock(optionsMutex_);
    idleTimeout_ = timeout;
}

bool TcpStream::waitReadable() {
    std::optional<Clock::time_point> until;
    {
        std::lock_guard<std::mutex> lock(optionsMutex_);
        until = deadline_;
        if (idleTimeout_) {
            // The idle window starts afresh with each wait and the earlier limit wins: a deadline
            // 10 s away with a 3 s idle timeout waits 3 s.
            const auto idleEnd = Clock::now() + *idleTimeout_;
            until = until ? std::min(*until, idleEnd) : idleEnd;
        }
    }
    const int ready = pollUntil(fd_, POLLIN, until);
    if (ready == 1) return true;
    lastError_ = ready == 0 ? StreamError::Timeout : StreamError::Other;
    return false;
}

bool TcpStream::waitWritable() {
    std::optional<Clock::time_point> until;
    {
        std::lock_guard<std::mutex> lock(optionsMutex_);
        until = deadline_;
    }
    const int ready = pollUntil(fd_, POLLOUT, until);
    if (ready == 1) return true;
    lastError_ = ready == 0 ? StreamError::Timeout : StreamError::Other;
    return false;
}

ssize_t TcpStream::readSome(void* buffer, std::size_t size) {
    if (!beginUse()) return -1;
    ssize_t result = -1;
    for (;;) {
        if (!waitReadable()) break;
        // Readiness can vanish between poll() and here. MSG_DONTWAIT then gives EAGAIN and the
        // loop waits again, where a blocking recv() would ignore the limits.
        const ssize_t n = ::recv(fd_, buffer, size, MSG_DONTWAIT);
        if (n >= 0) {
            result = n;
            break;
        }
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        lastError_ = errno == ECONNRESET ? StreamError::Reset : StreamError::Other;
        break;
    }
    // After our own shutdown the kernel reports end of stream; callers need to tell a
    // local close apart from the peer's.
    if (result <= 0 && size > 0) {
        // Bytes that arrived before a local shutdown are still handed over, since only an end of
        // stream or a failure is turned into Closed. A zero-size read is left out because its 0
        // does not mean end of stream.
        std::lock_guard<std::mutex> lock(fdMutex_);
        if (shutDown_) {
            lastError_ = StreamError::Closed;
            result = -1;
        }
    }
    endUse();
    return result;
}

bool TcpStream::writeAll(const void* data, std::size_t size) {
    if (!beginUse()) return false;
    const auto* bytes = static_cast<const char*>(data);
    bool ok = true;
    while (size > 0) {
        // Sends first and waits only when the socket buffer is full, so the deadline matters only
        // then. MSG_NOSIGNAL turns a broken connection into EPIPE instead of a SIGPIPE that would
        // end the process.
        const ssize_t n = ::send(fd_, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // If 40 of 100 bytes were taken, the next pass offers the other 60. After a failure
            // the caller cannot tell how many bytes went out.
            bytes += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (waitWritable()) continue;
            ok = false;
            break;
        }
        const int err = n < 0 ? errno : EPIPE;
        {
            std::lock_guard<std::mutex> lock(fdMutex_);
            // A local shutdown also shows up as EPIPE, so shutDown_ is asked first to keep it
            // apart from a peer's reset.
            if (shutDown_) lastError_ = StreamError::Closed;
            else lastError_ = (err == EPIPE || err == ECONNRESET) ? StreamError::Reset : StreamError::Other;
        }
        ok = false;
        break;
    }
    endUse();
    return ok;
}

const char* toString(StreamError error) {
    switch (error) {
        case StreamError::None: return "none";
        case StreamError::Refused: return "connection refused";
        case StreamError::Unresolved: return "host not resolved";
        case StreamError::Timeout: return "timed out";
        case StreamError::Reset: return "connection reset";
        case StreamError::Closed: return "closed";
        case StreamError::Other: return "network error";
    }
    // Reached only by a value outside the enumeration.
    return "network error";
}

}  // namespace nuvela
