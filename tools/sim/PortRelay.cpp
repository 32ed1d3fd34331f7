#include "sim/PortRelay.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <vector>

namespace nuvela {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

int listenOn(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = loopback(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address = loopback(port);
    int result = 0;
    do {
        result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Sends every byte; false on an error or when the socket takes nothing for `timeout`
// (the reader stopped reading).
bool sendAll(int fd, const uint8_t* data, std::size_t size, std::chrono::milliseconds timeout) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{fd, POLLOUT, 0};
            const int ready = ::poll(&writable, 1, static_cast<int>(timeout.count()));
            if (ready == 0) return false;
            continue;  // writable, or an error the next send reports
        }
        return false;
    }
    return true;
}

}  // namespace

// One relayed connection. Its descriptors are closed when the last reference goes, after
// its thread has been joined, so a shutdown from stop() never hits a reused descriptor.
struct PortRelay::Link {
    Link(int client, int upstream, Timeouts timeouts) : client(client), upstream(upstream), timeouts(timeouts) {}
    ~Link() {
        ::close(client);
        if (upstream >= 0) ::close(upstream);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void relay();
    void shutDown() const {
        ::shutdown(client, SHUT_RDWR);
        if (upstream >= 0) ::shutdown(upstream, SHUT_RDWR);
    }

    const int client;
    const int upstream;
    const Timeouts timeouts;
    std::thread thread;
    std::atomic<bool> finished{false};
};

void PortRelay::Link::relay() {
    using Clock = std::chrono::steady_clock;
    std::vector<uint8_t> buffer(64 * 1024);
    bool open[2] = {true, true};  // client -> upstream, upstream -> client
    const int from[2] = {client, upstream};
    const int to[2] = {upstream, client};
    std::optional<Clock::time_point> graceEnd;  // set once one way has ended
    while (open[0] || open[1]) {
        int waitMs = -1;
        if (!open[0] || !open[1]) {
            const auto now = Clock::now();
            if (!graceEnd) graceEnd = now + timeouts.halfClosedGrace;
            if (now >= *graceEnd) break;
            waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*graceEnd - now).count());
        }
        // A finished way is not polled at all: its hang-up would wake the poll forever.
        pollfd fds[2] = {{open[0] ? from[0] : -1, POLLIN, 0}, {open[1] ? from[1] : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, waitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        for (int side = 0; side < 2; ++side) {
            if (!open[side] || fds[side].revents == 0) continue;
            const ssize_t got = ::recv(from[side], buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (got > 0) {
                if (sendAll(to[side], buffer.data(), static_cast<std::size_t>(got), timeouts.write)) continue;
                open[0] = open[1] = false;  // the receiver is gone or stopped reading
                break;
            }
            open[side] = false;
            ::shutdown(to[side], SHUT_WR);
            if (got < 0) open[0] = open[1] = false;  // reset: both ways are gone
        }
    }
    shutDown();  // a reset on one side reaches the other at once
    finished = true;
}

PortRelay::~PortRelay() { stop(); }

void PortRelay::wakeAcceptor() const {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

bool PortRelay::start(int listenPort, int targetPort, Timeouts timeouts) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (acceptThread_.joinable() || stopping_) return false;
    listenFd_ = listenOn(listenPort);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (listenFd_ < 0 || wakeFd_ < 0) return false;
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    targetPort_ = targetPort;
    timeouts_ = timeouts;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void PortRelay::acceptLoop() {
    while (true) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        // Drain the wake-ups before looking at the stop flag: a stop that lands between the
        // two has set the flag before its wake-up, so draining that wake-up cannot lose it.
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
        reapFinished();
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) adopt(client);
    }
}

void PortRelay::adopt(int clientFd) {
    int on = 1;
    ::setsockopt(clientFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const int upstream = connectTo(targetPort_);
    if (upstream < 0) {
        ::close(clientFd);  // nothing behind the relay: the client sees the connection end
        return;
    }
    auto link = std::make_shared<Link>(clientFd, upstream, timeouts_);
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    link->thread = std::thread([this, link] {
        link->relay();
        wakeAcceptor();  // the accept thread joins this one and closes its sockets now
    });
    links_[nextId_++] = std::move(link);
}

void PortRelay::reapFinished() {
    std::vector<std::shared_ptr<Link>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = links_.begin(); it != links_.end();) {
            if (it->second->finished) {
                done.push_back(std::move(it->second));
                it = links_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& link : done) link->thread.join();
}

std::size_t PortRelay::openLinks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t count = 0;
    for (const auto& [id, link] : links_) count += link->finished ? 0 : 1;
    return count;
}

void PortRelay::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    if (acceptThread_.joinable()) {
        wakeAcceptor();
        acceptThread_.join();
    }
    std::map<int, std::shared_ptr<Link>> links;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        links.swap(links_);
    }
    for (auto& [id, link] : links) link->shutDown();
    for (auto& [id, link] : links) link->thread.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    listenFd_ = wakeFd_ = -1;
}

}  // namespace nuvela
