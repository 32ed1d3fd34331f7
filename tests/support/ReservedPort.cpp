#include "ReservedPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace nuvela::test {

namespace {

struct PortRange {
    int first = 0;
    int last = 0;  // inclusive
};

// The kernel's ephemeral range; Linux's default when it cannot be read.
PortRange ephemeralRange() {
    PortRange range{32768, 60999};
    std::ifstream file("/proc/sys/net/ipv4/ip_local_port_range");
    int first = 0;
    int last = 0;
    if (file >> first >> last && first > 0 && first <= last) range = {first, last};
    return range;
}

// Unprivileged ports the kernel never hands out: below and above the ephemeral range.
// Ports below 10000 are left to the services a machine commonly runs.
std::vector<PortRange> reservablePorts() {
    const PortRange ephemeral = ephemeralRange();
    std::vector<PortRange> ranges;
    if (ephemeral.first - 1 >= 10000) ranges.push_back({10000, ephemeral.first - 1});
    if (ephemeral.last + 1 <= 65535) ranges.push_back({ephemeral.last + 1, 65535});
    return ranges;
}

// Nothing holds the port on 127.0.0.1: a plain bind (no address reuse) succeeds.
bool freeOnLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// The lock that says a test process reserved `port`; -1 when another one holds it.
int lockPort(int port) {
    const std::string folder = "/tmp/nuvela-test-ports";
    if (::mkdir(folder.c_str(), 01777) == 0) ::chmod(folder.c_str(), 01777);  // shared by every user's runs
    const std::string path = folder + "/" + std::to_string(port);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A port the kernel chooses, for a machine whose ephemeral range leaves no other: the
// reservation is then only as safe as a freed port ever was.
int kernelChosenPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

}  // namespace

ReservedPort ReservedPort::take() {
    const std::vector<PortRange> ranges = reservablePorts();
    int count = 0;
    for (const PortRange& range : ranges) count += range.last - range.first + 1;
    if (count == 0) {
        const int port = kernelChosenPort();
        const int lock = port > 0 ? lockPort(port) : -1;
        return lock >= 0 ? ReservedPort(port, lock) : ReservedPort();
    }
    // Each process starts its search somewhere else, so concurrent runs seldom meet.
    std::mt19937 random(static_cast<unsigned>(::getpid()) ^
                        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const int start = static_cast<int>(random() % static_cast<unsigned>(count));
    for (int step = 0; step < count; ++step) {
        int index = (start + step) % count;
        int port = 0;
        for (const PortRange& range : ranges) {
            const int size = range.last - range.first + 1;
            if (index < size) {
                port = range.first + index;
                break;
            }
            index -= size;
        }
        const int lock = lockPort(port);
        if (lock < 0) continue;
        if (freeOnLoopback(port)) return ReservedPort(port, lock);
        ::close(lock);
    }
    return {};
}

ReservedPort::ReservedPort(ReservedPort&& other) noexcept
    : number_(std::exchange(other.number_, 0)), lockFd_(std::exchange(other.lockFd_, -1)) {}

ReservedPort& ReservedPort::operator=(ReservedPort&& other) noexcept {
    if (this != &other) {
        release();
        number_ = std::exchange(other.number_, 0);
        lockFd_ = std::exchange(other.lockFd_, -1);
    }
    return *this;
}

ReservedPort::~ReservedPort() { release(); }

void ReservedPort::release() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing the file gives up the lock
    lockFd_ = -1;
    number_ = 0;
}

}  // namespace nuvela::test
