#pragma once
// Runs a view's refresh at most once per frame. A push asks for the refresh instead of
// redrawing at once: the first ask after a quiet spell runs it as soon as the event loop
// is free, later asks within the same frame join the one already due, so a flood of pushes
// costs one refresh a frame and the loop stays free for the user's clicks and keys.
// GUI thread only.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace nuvela {

class FrameCoalescer : public QObject {
public:
    static constexpr int kFrameMs = 16;

    FrameCoalescer(std::function<void()> refresh, QObject* parent);

    // The refresh runs once within a frame of this ask.
    void request();
    // A refresh that is due runs now (a step that must see it first); else nothing.
    void flush();
    bool pending() const { return timer_.isActive(); }
    // How often the refresh ran, for tests and measurements.
    int runs() const { return runs_; }

private:
    void run();

    std::function<void()> refresh_;
    QTimer timer_;
    QElapsedTimer sinceRun_;
    int runs_ = 0;
};

}  // namespace nuvela
