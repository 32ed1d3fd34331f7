#include "shell/kit/FrameCoalescer.h"

#include <algorithm>

namespace nuvela {

FrameCoalescer::FrameCoalescer(std::function<void()> refresh, QObject* parent)
    : QObject(parent), refresh_(std::move(refresh)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { run(); });
}

void FrameCoalescer::request() {
    if (timer_.isActive()) return;
    // A frame after the last refresh, or at once when that is past.
    const qint64 wait = sinceRun_.isValid() ? kFrameMs - sinceRun_.elapsed() : 0;
    timer_.start(static_cast<int>(std::clamp<qint64>(wait, 0, kFrameMs)));
}

void FrameCoalescer::flush() {
    if (!timer_.isActive()) return;
    timer_.stop();
    run();
}

void FrameCoalescer::run() {
    sinceRun_.start();
    ++runs_;
    refresh_();
}

}  // namespace nuvela
