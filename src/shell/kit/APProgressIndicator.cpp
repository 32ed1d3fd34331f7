/*
 * Combines a spinner and a label into one busy panel. start() shows both and runs the spinner,
 * showText() leaves only the text, and stop() hides the whole panel.
 */
#include "shell/kit/APProgressIndicator.h"

#include "shell/kit/APLabel.h"
#include "shell/kit/APSpinner.h"
#include "shell/kit/CocoaColor.h"

#include <QPainter>

namespace nuvela {

// Creates neither spinner nor label, which is why the other methods test both pointers before use.
APProgressIndicator::APProgressIndicator(const QRect& frame, QWidget* parent) : APView(frame, parent) {}

APProgressIndicator::APProgressIndicator(const QRect& frame, const QString& text, QWidget* parent)
    : APView(frame, parent) {
    const int w = frame.width();
    const int h = frame.height();
    mProgress = std::make_unique<APSpinner>(this);
    // The spinner takes a square as high as the frame: a 200x20 frame gives it 20x20 and starts
    // the label at x = 30 with width 170.
    mProgress->setGeometry(0, 0, h, h);
    mLabel = std::make_unique<APLabel>(QRect(h + 10, 5, w - h - 10, h), this);
    mLabel->setText(text);
    hide();
}

APProgressIndicator::~APProgressIndicator() = default;

void APProgressIndicator::setText(const QString& text) {
    if (mLabel) mLabel->setText(text);
}

void APProgressIndicator::start() {
    show();
    if (mProgress) {
        // showText() hides the spinner explicitly, and showing the panel does not bring back such
        // a child, so it is shown again here.
        mProgress->show();
        mProgress->startAnimation();
    }
}

void APProgressIndicator::showText(const QString& text) {
    setText(text);
    if (mProgress) {
        mProgress->stopAnimation();
        mProgress->hide();
    }
    show();
}

void APProgressIndicator::stop() {
    if (mProgress) mProgress->stopAnimation();
    hide();
}

void APProgressIndicator::setBGColor(bool on) {
    if (on && mLabel) mLabel->setTextColor(CocoaColor::whiteColor());
    mBkColor = on;
    update();
}

void APProgressIndicator::paintEvent(QPaintEvent* event) {
    if (!mBkColor) {
        APView::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), CocoaColor::deviceRGB(0.0, 0.0, 0.1, 0.8));
}

}  // namespace nuvela
