// The simulator after a thousand quote sessions that logged on, subscribed to every
// future and left: it must be as idle as before them. A session that is gone costs no
// processor time at each market step and holds no memory.
#include "SimProcess.h"
#include "SimTestSupport.h"
#include "support/FrameBuilder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using simtest::SimProcess;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kSessions = 1000;
constexpr int kClientThreads = 8;
constexpr auto kMeasure = 5s;

// Processor time (user and system) the process used so far, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::vector<std::string> values;
    for (std::string value; fields >> value;) values.push_back(value);
    if (values.size() < 13) return 0;
    return double(std::stol(values[11]) + std::stol(values[12])) / double(::sysconf(_SC_CLK_TCK));
}

std::size_t threadCount(pid_t pid) {
    std::size_t count = 0;
    if (DIR* dir = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
        while (const dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.' ? 1 : 0;
        ::closedir(dir);
    }
    return count;
}

// The share of one core the process uses while nothing is asked of it.
double idleLoad(pid_t pid) {
    const double before = cpuSeconds(pid);
    std::this_thread::sleep_for(kMeasure);
    return (cpuSeconds(pid) - before) / std::chrono::duration<double>(kMeasure).count();
}

Bytes sessionBytes(const std::vector<int32_t>& codes) {
    Bytes bytes = FrameBuilder(100).writeString("NV", 64).writeString("trader", 24).writeString("pw", 24)
                      .writeString("", 255).build();
    FrameBuilder subscribe(209);
    subscribe.writeByte(static_cast<uint32_t>(codes.size()));
    for (const int32_t code : codes) subscribe.writeWord(static_cast<uint32_t>(code));
    const Bytes frame = subscribe.build();
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    return bytes;
}

// Logs on, subscribes, waits for the logon's answer and leaves; true when it was answered.
bool session(int port, const Bytes& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        pollfd readable{fd, POLLIN, 0};
        char buffer[256];
        answered = ::poll(&readable, 1, 5000) == 1 && ::recv(fd, buffer, sizeof buffer, 0) > 0;
    }
    ::close(fd);
    return answered;
}

TEST(IdleAfterSessionsTest, AThousandSessionsThatSubscribedAndLeftLeaveTheSimulatorIdle) {
    SimProcess sim;
    // A weekday morning in the day session: the market moves at every step.
    ASSERT_TRUE(sim.start({"--start", "2026-12-08 10:00", "--seed", std::to_string(simtest::kSeed)}))
        << sim.errorOutput();
    std::vector<int32_t> codes;
    for (const auto& product : simtest::bundleCatalogue().futures()) {
        if (codes.size() < 255) codes.push_back(product.codeIndex);  // one count byte
    }
    const Bytes request = sessionBytes(codes);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(session(sim.ports().futures, request));  // the first connections' arenas
    std::this_thread::sleep_for(1s);
    const long residentBefore = sim.residentKb();
    const std::size_t threadsBefore = threadCount(sim.pid());
    const double loadBefore = idleLoad(sim.pid());

    std::atomic<int> next{0};
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClientThreads; ++c) {
        clients.emplace_back([&] {
            while (next++ < kSessions) answered += session(sim.ports().futures, request) ? 1 : 0;
        });
    }
    for (auto& client : clients) client.join();
    EXPECT_GT(answered.load(), kSessions * 9 / 10) << "the sessions were not served";
    // The last connections are wound up: their threads are gone (slow under a sanitizer).
    const auto windUp = std::chrono::steady_clock::now() + 30s;
    while (threadCount(sim.pid()) > threadsBefore && std::chrono::steady_clock::now() < windUp)
        std::this_thread::sleep_for(100ms);
    EXPECT_LE(threadCount(sim.pid()), threadsBefore) << "session threads left";
    std::this_thread::sleep_for(1s);

    const double loadAfter = idleLoad(sim.pid());
    const long growthKb = sim.residentKb() - residentBefore;
    RecordProperty("IdleLoadBeforePercent", std::to_string(loadBefore * 100));
    RecordProperty("IdleLoadAfterPercent", std::to_string(loadAfter * 100));
    RecordProperty("ResidentGrowthKb", std::to_string(growthKb));
    std::printf("idle load before %.2f %%, after %d sessions %.2f %%; resident memory grew by %ld KiB\n",
                loadBefore * 100, kSessions, loadAfter * 100, growthKb);
    if (!kSanitized) {
        EXPECT_LT(loadAfter, 0.03) << "idle load before the sessions: " << loadBefore * 100 << " %";
        EXPECT_LT(growthKb, 16 * 1024);
    } else {
        // A sanitizer slows every step and keeps freed memory in quarantine: the load may
        // only stay near what it was, and memory is not measured.
        EXPECT_LT(loadAfter, std::max(0.03, 2 * loadBefore + 0.01)) << "idle load before: " << loadBefore * 100 << " %";
    }
    EXPECT_EQ(sim.stop(), 0) << sim.errorOutput();
}

}  // namespace
}  // namespace nuvela
