// Connection churn against the real nuvela-sim program: on every port it serves (the
// quote, news, boot and trade-return servers behind their fixed-port relays, the HTTP
// server and every broker gateway), 500 connections come and go: whole exchanges,
// exchanges cut off half-way (some by a reset), and connects closed at once. Afterwards
// the program must be back to the threads and descriptors it started with, and no thread
// of it may be left busy.
#include "SimProcess.h"
#include "support/FrameBuilder.h"
#include "support/ReservedPort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using simtest::SimProcess;

constexpr int kConnectionsPerPort = 500;
constexpr int kChurningClients = 6;

enum class Visit { Whole, Cut, ConnectAndClose };

struct Port {
    std::string name;
    int port = 0;
    Bytes request;  // a whole request of the port's protocol (empty: the client only listens)
    bool answers = true;  // a scrambled line gateway leaves an unscrambled line unanswered
};

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void resetOnClose(int fd) {
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

// Reads until the first bytes of an answer arrive, the server ends or the time is up;
// true when some answer came.
bool awaitAnswer(int fd, std::chrono::milliseconds timeout) {
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[4096];
    return ::recv(fd, buffer, sizeof buffer, 0) > 0;
}

// One visit; true when a whole exchange got an answer.
bool visit(const Port& port, Visit kind, int round) {
    const int fd = connectTo(port.port);
    if (fd < 0) return false;
    bool answered = false;
    switch (kind) {
        case Visit::Whole:
            if (port.request.empty()) {
                answered = true;
                std::this_thread::sleep_for(1ms);  // a push client that looks in and leaves
            } else if (::send(fd, port.request.data(), port.request.size(), MSG_NOSIGNAL) > 0) {
                answered = awaitAnswer(fd, 3s);
            }
            break;
        case Visit::Cut:
            if (!port.request.empty())
                ::send(fd, port.request.data(), std::max<std::size_t>(1, port.request.size() / 2), MSG_NOSIGNAL);
            if (round % 2 == 0) resetOnClose(fd);
            break;
        case Visit::ConnectAndClose:
            break;
    }
    ::close(fd);
    return answered;
}

std::size_t entriesOf(const std::string& folder) {
    std::size_t count = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.' ? 1 : 0;
        ::closedir(dir);
    }
    return count;
}

// CPU ticks (user + system) of every thread of the process.
std::map<std::string, long> threadTicks(pid_t pid) {
    std::map<std::string, long> ticks;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return ticks;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 2));
        std::vector<std::string> values;
        for (std::string value; fields >> value;) values.push_back(value);
        if (values.size() > 12) ticks[entry->d_name] = std::stol(values[11]) + std::stol(values[12]);
    }
    ::closedir(dir);
    return ticks;
}

Bytes quoteRequests() {
    Bytes logon = FrameBuilder(100).writeString("sim", 20).writeString("trader", 20).writeString("pw", 20).build();
    const Bytes sync = FrameBuilder(120).writeDWord(0).writeDWord(0).build();
    logon.insert(logon.end(), sync.begin(), sync.end());
    return logon;
}

Bytes text(const std::string& value) { return Bytes(value.begin(), value.end()); }

TEST(ConnectionChurnTest, EveryPortIsBackToItsThreadsAndDescriptorsAndNoThreadIsBusy) {
    // Fixed ports (reserved ones) so that the relays are on the path, as in a real run.
    std::vector<test::ReservedPort> fixed;
    std::vector<std::string> arguments;
    for (const char* flag : {"--boot-port", "--futures-port", "--stock-port", "--news-port", "--trade-return-port"}) {
        fixed.push_back(test::ReservedPort::take());
        ASSERT_TRUE(fixed.back().valid());
        arguments.insert(arguments.end(), {flag, std::to_string(fixed.back().number())});
    }
    SimProcess sim;
    ASSERT_TRUE(sim.start(arguments)) << sim.errorOutput();
    ASSERT_GT(sim.ports().tradeReturn, 0) << "the simulator started without a port it was given";
    const SimPorts& ports = sim.ports();
    std::vector<Port> targets = {
        {"boot", ports.boot, Bytes(169, 0)},
        {"futures", ports.futures, quoteRequests()},
        {"stock", ports.stock, quoteRequests()},
        {"news", ports.news, FrameBuilder(120).writeDWord(0).writeDWord(0).build()},
        {"http", ports.http, text("GET /version HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")},
        {"trade-return", ports.tradeReturn, {}},
    };
    for (const BrokerPort& broker : ports.brokers) {
        const bool http = broker.protocol == "http";
        targets.push_back({broker.type + "/" + broker.protocol, broker.port,
                           http ? text("GET /Go?Param=0 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
                                : text("0|\r\n"),
                           http || broker.type.rfind("zss", 0) != 0});
    }
    ASSERT_GT(ports.tradeReturn, 0);

    const std::string proc = "/proc/" + std::to_string(sim.pid());
    std::this_thread::sleep_for(500ms);  // the servers' own threads have settled
    const std::size_t threadsAtStart = entriesOf(proc + "/task");
    const std::size_t descriptorsAtStart = entriesOf(proc + "/fd");

    for (const Port& target : targets) {
        std::atomic<int> next{0};
        std::atomic<int> answered{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < kChurningClients; ++c) {
            clients.emplace_back([&] {
                for (int round = next++; round < kConnectionsPerPort; round = next++) {
                    if (visit(target, static_cast<Visit>(round % 3), round)) ++answered;
                }
            });
        }
        for (auto& client : clients) client.join();
        // Every whole exchange of a port that answers got its answer: the requests are real.
        if (target.answers) {
            EXPECT_GT(answered.load(), kConnectionsPerPort / 3 * 9 / 10) << target.name;
        }
    }

    // Back within a few of the start once the last connections are wound up.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    std::size_t threads = 0, descriptors = 0;
    do {
        std::this_thread::sleep_for(200ms);
        threads = entriesOf(proc + "/task");
        descriptors = entriesOf(proc + "/fd");
    } while ((threads > threadsAtStart + 3 || descriptors > descriptorsAtStart + 3) &&
             std::chrono::steady_clock::now() < deadline);
    EXPECT_LE(threads, threadsAtStart + 3) << "threads at the start: " << threadsAtStart;
    EXPECT_LE(descriptors, descriptorsAtStart + 3) << "descriptors at the start: " << descriptorsAtStart;

    // No thread spins: over a second none uses more than a fifth of a core.
    const auto before = threadTicks(sim.pid());
    std::this_thread::sleep_for(1s);
    const auto after = threadTicks(sim.pid());
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    for (const auto& [thread, ticks] : after) {
        const auto earlier = before.find(thread);
        if (earlier == before.end()) continue;
        EXPECT_LE(ticks - earlier->second, perSecond / 5) << "thread " << thread << " is busy";
    }
    EXPECT_EQ(sim.stop(), 0) << sim.errorOutput();
}

}  // namespace
}  // namespace nuvela
