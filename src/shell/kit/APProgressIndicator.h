#pragma once
// A spinner followed by a line of text, hidden until started. With a background it
// paints a dark translucent panel and shows its text in white.
#include "shell/kit/APView.h"

#include <memory>

namespace nuvela {

class APLabel;
class APSpinner;

class APProgressIndicator : public APView {
    Q_OBJECT
public:
    explicit APProgressIndicator(const QRect& frame, QWidget* parent = nullptr);  // a plain view
    // Frame W x H: the spinner at (0, 0, H, H), the text at (H + 10, 5, W - H - 10, H).
    APProgressIndicator(const QRect& frame, const QString& text, QWidget* parent = nullptr);
    ~APProgressIndicator() override;

    void setText(const QString& text);
    void start();  // shown, the spinner turning
    void stop();   // hidden
    // Shown with the text alone: the spinner stopped and hidden (an outcome, not progress).
    void showText(const QString& text);
    void setBGColor(bool on);

    APSpinner* progress() const { return mProgress.get(); }
    APLabel* label() const { return mLabel.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<APSpinner> mProgress;
    std::unique_ptr<APLabel> mLabel;
    bool mBkColor = false;
};

}  // namespace nuvela
