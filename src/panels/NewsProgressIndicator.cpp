/*
 * Paints either a spinner or a value pie and keeps the state that decides which. While it spins,
 * the timer calls updateFrame, which ages the alphas in mFinAlpha, lights the next fin and asks
 * for a repaint; paintEvent only reads that state. A stop has two stages: stopAnimation raises a
 * flag, and updateFrame calls actuallyStopAnimation once the fins have faded. A start goes through
 * the same hard stop first.
 */
#include "panels/NewsProgressIndicator.h"

#include "platform/MainThread.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

// Fin ends and thickness as shares of the shorter side: at 50 pixels a fin runs from about 11.7 to
// 21.1 pixels off the centre and is about 4.3 thick.
constexpr double kFinInner = 0.234375;
constexpr double kFinOuter = 0.421875;
constexpr double kFinWidth = 0.0859375;
constexpr double kStoppedAlpha = 0.15;
constexpr double kFadedEnough = 0.01;

}  // namespace

NewsProgressIndicator::NewsProgressIndicator(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    mTimer.setInterval(kStepMs);
    connect(&mTimer, &QTimer::timeout, this, [this] { updateFrame(); });
}

void NewsProgressIndicator::startAnimation() {
    assertGuiThread();
    if (!mIndeterminate) return;
    // A running spinner is left alone so that its head does not jump back to the top.
    if (mAnimating && !mFadingOut) return;
    actuallyStartAnimation();
}

void NewsProgressIndicator::stopAnimation() { mFadingOut = true; }

void NewsProgressIndicator::actuallyStartAnimation() {
    actuallyStopAnimation();
    mAnimating = true;
    mFadingOut = false;
    // The first step lowers this to 0, so the head lights the top fin first. The alphas are not
    // cleared: fins of an earlier run fade on.
    mPosition = 1;
    if (!mDisplayedWhenStopped) show();
    mTimer.start();
}

void NewsProgressIndicator::actuallyStopAnimation() {
    mAnimating = false;
    mFadingOut = false;
    if (!mDisplayedWhenStopped) hide();
    mTimer.stop();
    update();
}

void NewsProgressIndicator::updateFrame() {
    mPosition -= 1;
    if (mPosition < 0) mPosition = kNumFins - 1;
    const double minimum = minimumAlpha();
    // Fading comes before lighting, or the new head would be drawn at 0.85 of its alpha.
    for (double& alpha : mFinAlpha) alpha = std::max(alpha * kFade, minimum);
    if (!mFadingOut) {
        mFinAlpha[static_cast<std::size_t>(mPosition)] = mForeColor.alphaF();
    } else if (std::all_of(mFinAlpha.begin(), mFinAlpha.end(),
                           [minimum](double alpha) { return std::abs(alpha - minimum) <= kFadedEnough; })) {
        // With a floor of 0.01, a fin at 1.0 comes within 0.01 of it after 25 steps (0.85^25 is
        // about 0.017), so the fade lasts some 1.25 s.
        actuallyStopAnimation();
        return;
    }
    update();
}

void NewsProgressIndicator::setColor(const QColor& color) {
    if (color == mForeColor) return;
    mForeColor = color;  // the fins keep their own alpha
    update();
}

void NewsProgressIndicator::setBackgroundColor(const QColor& color) {
    if (color == mBackColor) return;
    mBackColor = color;
    update();
}

void NewsProgressIndicator::setDrawsBackground(bool draws) {
    mDrawsBackground = draws;
    update();
}

void NewsProgressIndicator::setIndeterminate(bool indeterminate) {
    mIndeterminate = indeterminate;
    // The pie is painted at once, while the timer runs on until the fins have faded.
    if (!mIndeterminate && mAnimating) stopAnimation();
    update();
}

void NewsProgressIndicator::setDoubleValue(double value) {
    if (mIndeterminate) setIndeterminate(false);
    mCurrentValue = value;
    update();
}

void NewsProgressIndicator::setMaxValue(double value) {
    mMaxValue = value;
    update();
}

void NewsProgressIndicator::setDisplayedWhenStopped(bool displayed) {
    mDisplayedWhenStopped = displayed;
    // During a run visibility is left alone; actuallyStopAnimation applies the setting at the end.
    if (mAnimating) return;
    if (displayed && isHidden()) show();
    if (!displayed && !isHidden()) hide();
}

void NewsProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = std::min(width(), height());
    if (mDrawsBackground) painter.fillRect(rect(), mBackColor);
    painter.translate(width() / 2.0, height() / 2.0);
    if (mIndeterminate) {
        // Fin 0 points straight up; each next fin is a turn of the context counter-clockwise,
        // so the head, whose index falls step by step, runs clockwise.
        const QLineF fin(0.0, -kFinInner * size, 0.0, -kFinOuter * size);
        for (int i = 0; i < kNumFins; ++i) {
            QColor colour = mForeColor;
            colour.setAlphaF(mAnimating ? static_cast<float>(mFinAlpha[static_cast<std::size_t>(i)])
                                        : static_cast<float>(kStoppedAlpha));
            painter.setPen(QPen(colour, kFinWidth * size, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(fin);
            painter.rotate(-360.0 / kNumFins);
        }
        return;
    }
    const double lineWidth = size * 0.01 + 1.0;
    const double radius = (size - lineWidth) / 2.1;
    const QRectF circle(-radius, -radius, 2 * radius, 2 * radius);
    painter.setPen(QPen(mForeColor, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    // A maximum of zero or less gives an empty pie instead of a division by zero.
    const double fraction = mMaxValue > 0.0 ? std::clamp(mCurrentValue / mMaxValue, 0.0, 1.0) : 0.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(mForeColor);
    // Qt counts pie angles in sixteenths of a degree, counter-clockwise from 3 o'clock: 1440 is
    // the top, and 25 of 100 spans -1440, a quarter turn clockwise.
    painter.drawPie(circle, 90 * 16, static_cast<int>(std::lround(-fraction * 360.0 * 16.0)));
}

}  // namespace nuvela
