/*
 * Builds a borderless message window, counts it down with its own timer and then removes it.
 * makeText measures the text, centres the frame on the primary screen, stores the toast in
 * liveToasts and shows it; showWindow starts the timer, handleTimer counts, and finish hides the
 * window and queues the removal from the list. The list is the owner, so erasing the entry is what
 * deletes the toast.
 */
#include "shell/kit/Toast.h"

#include "shell/kit/APFont.h"
#include "shell/kit/APView.h"
#include "shell/kit/APWindow.h"
#include "shell/kit/CocoaColor.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace nuvela {

namespace {

// One value shared by all toasts and read when a toast is shown; a change does not reach timers
// already running.
std::chrono::milliseconds& interval() {
    static std::chrono::milliseconds value{1000};
    return value;
}

// Toasts shown by makeText, owned here until they finish. Never destroyed, so that no
// widget outlives the application object at exit.
std::vector<std::unique_ptr<Toast>>& liveToasts() {
    static auto* toasts = new std::vector<std::unique_ptr<Toast>>;
    return *toasts;
}

uint64_t nextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

std::unique_ptr<APWindow> makeToastWindow(const QRect& frame) {
    auto window = std::make_unique<APWindow>(frame, APWindow::kBorderless);
    // A tool-tip window is never activated and takes no focus on any platform.
    window->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setFocusPolicy(Qt::NoFocus);
    window->setGeometry(frame);
    window->setWindowOpacity(0.9);
    return window;
}

}  // namespace

std::chrono::milliseconds Toast::tickInterval() { return interval(); }

void Toast::setTickInterval(std::chrono::milliseconds value) { interval() = value; }

Toast* Toast::makeText(const QString& text) {
    const QFontMetrics metrics(APFont::defaultFont(kFontSize));
    // The extra 20 pixels are the two 10-pixel margins: a 200 by 40 text gives a 220 by 60 window,
    // placed at 850, 510 on a 1920 by 1080 screen at the origin.
    const QSize size = metrics.size(0, text) + QSize(20, 20);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenFrame = screen ? screen->geometry() : QRect();
    const QRect frame(screenFrame.x() + (screenFrame.width() - size.width()) / 2,
                      screenFrame.y() + (screenFrame.height() - size.height()) / 2, size.width(), size.height());
    liveToasts().push_back(std::make_unique<Toast>(frame, text));
    Toast* toast = liveToasts().back().get();
    toast->showWindow();
    return toast;
}

int Toast::liveCount() { return static_cast<int>(liveToasts().size()); }

Toast::Toast(const QRect& frame, const QString& text)
    : APWindowController(makeToastWindow(frame)), mSerial(nextSerial()) {
    mContent = std::make_unique<APView>(QRect(QPoint(0, 0), frame.size()), window());
    mContent->setBackgroundColor(CocoaColor::blackColor());
    // The text keeps a 10-pixel margin on every side and is centred in what is left.
    mText = std::make_unique<QLabel>(text, mContent.get());
    mText->setGeometry(10, 10, std::max(0, frame.width() - 20), std::max(0, frame.height() - 20));
    mText->setAlignment(Qt::AlignCenter);
    mText->setFont(APFont::defaultFont(kFontSize));
    // Plain text keeps a message that looks like markup from being rendered as such.
    mText->setTextFormat(Qt::PlainText);
    mText->setTextInteractionFlags(Qt::NoTextInteraction);
    mText->setFocusPolicy(Qt::NoFocus);
    QPalette palette = mText->palette();
    palette.setColor(QPalette::WindowText, CocoaColor::whiteColor());
    mText->setPalette(palette);
    QObject::connect(&mTimer, &QTimer::timeout, window(), [this] { handleTimer(); });
}

Toast::~Toast() = default;

// At one second per tick, the immediate tick sees 5, those at 1 to 5 seconds see 4 to 0, and the
// one at 6 seconds sees -1 and finishes.
void Toast::showWindow() {
    mCountdown = kCountdownStart;
    mTimer.start(interval());
    handleTimer();
    APWindowController::showWindow();
}

void Toast::handleTimer() {
    const int count = mCountdown;
    mCountdown = count - 1;
    if (count < 0) finish();
}

void Toast::finish() {
    // Stopped first, so that no further timeout queues a second removal.
    mTimer.stop();
    window()->hide();
    // Released from the event loop: this runs inside the toast's own timer signal.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [serial = mSerial] {
            // Looked up by serial, not by pointer, as the toast may be gone by now. A toast not
            // made by makeText is not in the list, so nothing is erased for it.
            auto& toasts = liveToasts();
            toasts.erase(
                std::remove_if(toasts.begin(), toasts.end(),
                               [serial](const std::unique_ptr<Toast>& toast) { return toast->mSerial == serial; }),
                toasts.end());
        },
        Qt::QueuedConnection);
}

}  // namespace nuvela
