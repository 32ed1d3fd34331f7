#pragma once
// A short message in a dark, slightly transparent window in the middle of the screen,
// gone after about six seconds. A toast never takes the keyboard focus from the window
// the user works in, and each toast counts down on its own: showing a second one does not
// shorten or lengthen the first.
#include "shell/kit/APWindowController.h"

#include <QRect>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>

class QLabel;

namespace nuvela {

class APView;

class Toast : public APWindowController {
public:
    static constexpr int kCountdownStart = 5;  // ticks at 0..5 count down to -1, the next one hides
    static constexpr int kFontSize = 30;

    // Shows the text as a toast. The toast lives until it has hidden itself; the pointer
    // returned is good until then.
    static Toast* makeText(const QString& text);
    static int liveCount();  // toasts made by makeText that have not finished yet

    Toast(const QRect& frame, const QString& text);
    ~Toast() override;

    void showWindow() override;  // starts the countdown with one tick at once
    void handleTimer();          // one tick
    int countdown() const { return mCountdown; }
    bool isRunning() const { return mTimer.isActive(); }

    // One second; tests shorten it.
    static std::chrono::milliseconds tickInterval();
    static void setTickInterval(std::chrono::milliseconds interval);

private:
    void finish();

    const uint64_t mSerial;  // tells toasts apart after one is gone
    QTimer mTimer;
    int mCountdown = kCountdownStart;
    std::unique_ptr<APView> mContent;
    std::unique_ptr<QLabel> mText;
};

}  // namespace nuvela
