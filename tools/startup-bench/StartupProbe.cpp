// The terminal's real start path with a probe: at the login window's first paint it
// prints "FIRST-PAINT <monotonic ns> RSS <kB>" and ends the program. The bench script
// takes the monotonic clock before it starts the process and subtracts.
#include "shell/Terminal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class FirstPaintProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!mDone && event->type() == QEvent::Paint && watched->isWidgetType()) {
            mDone = true;
            const long long at = monotonicNanoseconds();
            std::printf("FIRST-PAINT %lld RSS %ld\n", at, residentKilobytes());
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool mDone = false;
};

}  // namespace

int main(int argc, char** argv) {
    FirstPaintProbe probe;
    return nuvela::runTerminal(argc, argv, [&probe](QWidget& login) {
        login.installEventFilter(&probe);
        for (QWidget* child : login.findChildren<QWidget*>()) child->installEventFilter(&probe);
    });
}
