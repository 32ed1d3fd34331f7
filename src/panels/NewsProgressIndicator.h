#pragma once
// A self-drawn progress spinner. Indeterminate: twelve fins round the centre; the head
// fin is drawn in full colour and moves one fin clockwise every 50 ms, every fin fading
// by 0.85 a step, so a fading tail follows it (one turn in 0.6 s). Determinate: a circle
// and a pie of value / maximum from 12 o'clock clockwise. Stopping is a fade-out: no new
// head is drawn and the animation ends by itself once every fin has faded.
//
// A QTimer on the GUI thread drives the steps; nothing is drawn from another thread.
#include <QColor>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace nuvela {

class NewsProgressIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNumFins = 12;
    static constexpr int kStepMs = 600 / kNumFins;
    static constexpr double kFade = 0.85;

    explicit NewsProgressIndicator(const QRect& frame, QWidget* parent = nullptr);

    // Nothing when determinate, or when running and not fading out; otherwise (re)starts.
    void startAnimation();
    // Starts the fade-out; the animation ends by itself.
    void stopAnimation();
    // Ends the animation at once (the page left the screen).
    void actuallyStopAnimation();

    const QColor& color() const { return mForeColor; }
    void setColor(const QColor& color);  // every fin keeps its alpha
    const QColor& backgroundColor() const { return mBackColor; }
    void setBackgroundColor(const QColor& color);
    bool drawsBackground() const { return mDrawsBackground; }
    void setDrawsBackground(bool draws);
    bool isIndeterminate() const { return mIndeterminate; }
    void setIndeterminate(bool indeterminate);
    double doubleValue() const { return mCurrentValue; }
    void setDoubleValue(double value);
    double maxValue() const { return mMaxValue; }
    void setMaxValue(double value);
    bool isDisplayedWhenStopped() const { return mDisplayedWhenStopped; }
    void setDisplayedWhenStopped(bool displayed);

    bool isAnimating() const { return mAnimating; }
    bool isFadingOut() const { return mFadingOut; }
    bool timerRunning() const { return mTimer.isActive(); }
    int position() const { return mPosition; }
    double finAlpha(int fin) const { return mFinAlpha[static_cast<std::size_t>(fin)]; }
    double minimumAlpha() const { return mDisplayedWhenStopped ? 0.15 : 0.01; }

    // One animation step (what the timer runs).
    void updateFrame();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void actuallyStartAnimation();

    QTimer mTimer;
    int mPosition = 0;
    std::vector<double> mFinAlpha = std::vector<double>(kNumFins, 0.0);  // 0: not drawn
    bool mAnimating = false;
    bool mFadingOut = false;
    QColor mForeColor = Qt::black;
    QColor mBackColor = Qt::transparent;
    bool mDrawsBackground = false;
    bool mDisplayedWhenStopped = true;
    bool mIndeterminate = true;
    double mCurrentValue = 0.0;
    double mMaxValue = 100.0;
};

}  // namespace nuvela
