#pragma once
// The real nuvela-sim program, run as a child process: started with kernel-chosen ports,
// its READY line read from its standard output, its standard error kept in a file, its
// memory and processor time read from /proc, and stopped with SIGTERM like a user would.
#include "sim/SimPorts.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace nuvela::simtest {

class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();  // kills a child that is still running
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Runs nuvela-sim with every port 0 and these extra arguments; true once it printed
    // its READY line within the timeout.
    bool start(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    const SimPorts& ports() const { return ports_; }
    pid_t pid() const { return pid_; }
    // Resident memory of the child in KiB (0 when it cannot be read).
    long residentKb() const;
    // Processor time (user and system) the child has used so far, in seconds (0 when it
    // cannot be read).
    double cpuSeconds() const;
    // SIGUSR1: the market runs on from its --hold-at hold. False when no child runs.
    bool releaseHold();
    // SIGTERM, then waits for the exit; the exit status (-1 when it had to be killed or
    // died from a signal).
    int stop(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // What the child wrote to its standard error.
    std::string errorOutput() const;

    static std::optional<SimPorts> parseReadyLine(const std::string& line);

private:
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    std::string stderrPath_;
    SimPorts ports_;
};

}  // namespace nuvela::simtest
