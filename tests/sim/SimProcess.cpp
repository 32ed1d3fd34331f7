/*
 * Starts the simulator as a child process, learns its ports from the first line it prints, and
 * later measures and ends it. start() comes first: it fills in the process id, the pipe and the
 * stderr file that the other methods rely on. A process id of -1 means there is no child to signal
 * or wait for, so the code that reaps the child puts that value back. The stderr file outlives the
 * child and goes only with the object, so its text can still be read after stop().
 */
#include "SimProcess.h"

#include "platform/Files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace nuvela::simtest {

namespace {

using Clock = std::chrono::steady_clock;

// The space put before the name keeps a short name from matching the tail of a longer one. The + 2
// skips that space and the equals sign, so for " http=8080" the number is read from the 8. A value
// that doesn't start with a number gives 0, not nullopt.
std::optional<int> field(const std::string& line, const std::string& name) {
    const auto at = line.find(" " + name + "=");
    if (at == std::string::npos) return std::nullopt;
    return std::atoi(line.c_str() + at + name.size() + 2);
}

}  // namespace

std::optional<SimPorts> SimProcess::parseReadyLine(const std::string& line) {
    // The space that ends this prefix also serves as the leading space field() needs for the first
    // name.
    if (line.rfind("READY ", 0) != 0) return std::nullopt;
    SimPorts ports;
    const auto boot = field(line, "boot");
    const auto futures = field(line, "futures");
    const auto stock = field(line, "stock");
    const auto news = field(line, "news");
    const auto http = field(line, "http");
    if (!boot || !futures || !stock || !news || !http) return std::nullopt;
    ports.boot = *boot;
    ports.futures = *futures;
    ports.stock = *stock;
    ports.news = *news;
    ports.http = *http;
    // The one port that may be absent; a missing name gives 0 here, while any of the five above
    // makes the whole line invalid.
    ports.tradeReturn = field(line, "trade-return").value_or(0);
    const auto brokers = line.find(" brokers=");
    if (brokers != std::string::npos) {
        // The 9 is the length of " brokers=". When the list ends the line, the second find gives
        // npos; the length is then huge and substr cuts it at the end of the text.
        std::istringstream list(line.substr(brokers + 9, line.find(' ', brokers + 1) - brokers - 9));
        std::string entry;
        while (std::getline(list, entry, ',')) {
            const auto slash = entry.find('/');
            const auto colon = entry.find(':');
            // Each entry reads as text/text:port. "a/b:5001" has its slash at 1 and its colon at
            // 3, which gives "a", "b" and 5001. One malformed entry rejects the whole line.
            if (slash == std::string::npos || colon == std::string::npos || colon < slash) return std::nullopt;
            ports.brokers.push_back(BrokerPort{entry.substr(0, slash), entry.substr(slash + 1, colon - slash - 1),
                                               std::atoi(entry.c_str() + colon + 1)});
        }
    }
    return ports;
}

bool SimProcess::start(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout) {
    std::vector<std::string> args = {NUVELA_SIM_EXECUTABLE, "--boot-port", "0", "--futures-port", "0", "--stock-port",
                                     "0", "--news-port", "0", "--http-port", "0", "--trade-return-port", "0",
                                     "--broker-ports", "0"};
    // The caller's arguments follow the defaults. args must be complete before argv is built,
    // because argv points into its strings and growing the vector could move them.
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    // Close-on-exec keeps the child from holding the original pipe ends; the copy that dup2 makes
    // as its standard output stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    char pattern[] = "/tmp/nuvela-sim-stderr-XXXXXX";
    const int errFd = ::mkstemp(pattern);
    if (errFd < 0) return false;
    stderrPath_ = pattern;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(errFd);
    // The parent's write end is closed by now, so a child that exits gives end of file on this
    // descriptor rather than silence until the deadline.
    stdoutFd_ = out[0];
    if (spawned != 0) {
        // posix_spawn leaves the process id unspecified on failure, and stop() or the destructor
        // would act on it.
        pid_ = -1;
        return false;
    }

    std::string text;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fd{stdoutFd_, POLLIN, 0};
        // At least 1 ms: the time left can round to 0, or turn negative once the deadline passes,
        // and a negative timeout makes poll wait forever. A timeout or an interrupted call goes
        // back to the deadline check.
        if (::poll(&fd, 1, static_cast<int>(std::max<long>(1, left))) <= 0) continue;
        char buffer[256];
        const ssize_t got = ::read(stdoutFd_, buffer, sizeof buffer);
        if (got <= 0) return false;  // the child ended before it was ready
        // One read may bring only part of the line, so the pieces are gathered until a newline
        // shows up.
        text.append(buffer, static_cast<std::size_t>(got));
        const auto end = text.find('\n');
        if (end == std::string::npos) continue;
        const auto ports = parseReadyLine(text.substr(0, end));
        if (!ports) return false;
        ports_ = *ports;
        return true;
    }
    // After a timeout the child may still be running and keeps its process id, so stop() or the
    // destructor can end it.
    return false;
}

long SimProcess::residentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

double SimProcess::cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The command name in parentheses may hold spaces: fields are counted after it.
    const auto nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    // The text after the parenthesis starts at field 3, so fields 14 and 15 are user and system
    // time in clock ticks. With 100 ticks a second, 250 and 50 make 3 seconds.
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int index = 3; fields >> field; ++index) {  // field 3 is the state
        if (index == 14) user = std::stoull(field);
        if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return ticks > 0 ? static_cast<double>(user + system) / static_cast<double>(ticks) : 0;
}

// The check matters because kill() with -1 would signal every process the user is allowed to
// signal.
bool SimProcess::releaseHold() { return pid_ > 0 && ::kill(pid_, SIGUSR1) == 0; }

int SimProcess::stop(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (true) {
        // WNOHANG returns 0 while the child runs, so the loop can poll every 10 ms and still keep
        // to the timeout.
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (done < 0 && errno != EINTR) {
            pid_ = -1;
            return -1;
        }
        if (Clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Once reaped, the number may be given to another process, so it is forgotten before the
    // destructor could kill it.
    pid_ = -1;
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
    stdoutFd_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SimProcess::errorOutput() const {
    return stderrPath_.empty() ? std::string() : readWholeFile(stderrPath_).value_or(std::string());
}

SimProcess::~SimProcess() {
    // Waiting after the kill reaps the child, so no zombie is left behind.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
    if (!stderrPath_.empty()) ::unlink(stderrPath_.c_str());
}

}  // namespace nuvela::simtest
