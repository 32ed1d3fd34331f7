// nuvela-sim: the local market simulator. Serves a moving sample market of the bundle's
// products on 127.0.0.1 until SIGINT or SIGTERM (SIGUSR1 releases the market's hold); see
// SimOptions for the command line.
#include "platform/Files.h"
#include "sim/SimOptions.h"
#include "sim/Simulator.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

sigset_t handledSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    return signals;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace nuvela;
    std::string error;
    const auto options = SimOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "nuvela-sim: " << error << "\n" << SimOptions::usage();
        return 2;
    }
    if (options->help) {
        std::cout << SimOptions::usage();
        return 0;
    }
    // Blocked before any thread starts, so every thread inherits the mask and only the
    // wait below takes the signal.
    const sigset_t signals = handledSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);  // a client gone mid-write is the writer's error, not a crash

    Simulator simulator(*options);
    if (!simulator.start(error)) {
        std::cerr << "nuvela-sim: " << error << "\n";
        return 1;
    }
    // On stderr: the first line on stdout is the READY line that starters wait for.
    if (!simulator.startNote().empty()) std::cerr << "nuvela-sim: " << simulator.startNote() << std::endl;
    const std::string ready = simulator.ports().readyLine();
    if (!options->portsFile.empty() && !writeFileAtomically(options->portsFile, ready + "\n")) {
        std::cerr << "nuvela-sim: cannot write " << options->portsFile << "\n";
        simulator.stop();
        return 1;
    }
    std::cout << ready << std::endl;

    int signal = 0;
    while (sigwait(&signals, &signal) != 0 || signal == SIGUSR1) {
        if (signal == SIGUSR1) simulator.releaseHold();
        signal = 0;
    }
    simulator.stop();
    std::cerr << "nuvela-sim: stopped (signal " << signal << ")\n";
    return 0;
}
