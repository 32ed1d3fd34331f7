/*
 * Accepts loopback connections and runs serve_ for each on its own thread. One accept thread
 * sleeps in poll() on the listening socket and on an eventfd, which stop() and ending connections
 * write to, and joins the threads that have finished. The list of connections, their finished
 * flags and stopping_ are guarded by mutex_. Joins happen outside that lock, because a connection
 * thread takes it on its way out.
 */
#include "support/broker/LoopbackAcceptor.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace nuvela {

namespace {

constexpr std::chrono::seconds kConnectionLifetime{60};

int openListener(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Zeroed, so the port is 0 and bind() lets the kernel choose one; getsockname() reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

LoopbackAcceptor::LoopbackAcceptor(Serve serve) : serve_(std::move(serve)) {}

LoopbackAcceptor::~LoopbackAcceptor() { stop(); }

bool LoopbackAcceptor::start() {
    if (acceptThread_.joinable() || listenFd_ >= 0) return false;
    listenFd_ = openListener(port_);
    if (listenFd_ < 0) return false;
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void LoopbackAcceptor::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        // Shutting a stream down ends a blocked read, so the joins below need not wait for the
        // deadline.
        for (Connection& connection : connections_) connection.stream->shutdown();
    }
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
    if (acceptThread_.joinable()) acceptThread_.join();
    // No thread adds connections any more: join them outside the lock.
    std::list<Connection> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(connections_);
    }
    for (Connection& connection : all)
        if (connection.thread.joinable()) connection.thread.join();
    // Closed only after the joins, since connection threads still write to wakeFd_ as they end.
    if (listenFd_ >= 0) ::close(listenFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    listenFd_ = wakeFd_ = -1;
}

void LoopbackAcceptor::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents & POLLIN) {  // stop(), or a connection that ended
            uint64_t count = 0;
            // Reading resets the counter. Several writes may merge into one wake-up, so the pass
            // below collects every finished connection, not just one.
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
            std::list<Connection> finished;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                reapFinishedLocked(finished);
            }
            for (Connection& old : finished) old.thread.join();
        }
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) adopt(fd);
    }
}

void LoopbackAcceptor::adopt(int fd) {
    auto stream = std::make_shared<TcpStream>(fd);
    std::list<Connection> finished;
    {
        std::lock_guard lock(mutex_);
        reapFinishedLocked(finished);
        // stop() may have run since the accept; its shutdown pass did not see this stream, so no
        // thread is started for it.
        if (stopping_) {
            stream->close();
        } else {
            Connection& connection = connections_.emplace_back();
            connection.stream = stream;
            Connection* self = &connection;  // list nodes keep their address
            // A client that neither finishes nor leaves is dropped in the end; no read or
            // write waits past this.
            stream->setDeadline(TcpStream::Clock::now() + kConnectionLifetime);
            // Started with the lock held: even a connection that ends at once cannot be marked
            // finished, and so joined, before its thread member is set.
            connection.thread = std::thread([this, stream, self] {
                serve_(*stream);
                stream->close();
                {
                    std::lock_guard done(mutex_);
                    self->finished = true;
                }
                // The accept thread joins this one at once.
                const uint64_t one = 1;
                // Written after the flag is set; the other way round the accept thread could wake,
                // find nothing finished and sleep again.
                [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
            });
        }
    }
    for (Connection& old : finished) old.thread.join();
}

// The caller holds mutex_. splice() moves the node itself, so the next position is taken first.
void LoopbackAcceptor::reapFinishedLocked(std::list<Connection>& finished) {
    for (auto it = connections_.begin(); it != connections_.end();) {
        auto next = std::next(it);
        if (it->finished) finished.splice(finished.end(), connections_, it);
        it = next;
    }
}

}  // namespace nuvela
