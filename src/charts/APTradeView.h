#pragma once
// The trade panel under the page area (toggled by view id 8). A stand-in until the trade
// windows are built: it shows its name and carries the close button, 10 from the top and
// 40 from the right edge, whose press calls the close handler (the view manager hides
// the panel).
#include "shell/PlaceholderPage.h"
#include "shell/kit/APButton.h"
#include "shell/kit/BundleImage.h"

#include <functional>
#include <utility>

namespace nuvela {

class APTradeView : public PlaceholderView {
public:
    static constexpr int kCloseTop = 10;
    static constexpr int kCloseRight = 40;

    explicit APTradeView(const QRect& frame, QWidget* parent = nullptr)
        : PlaceholderView(pageTitle("pageTrade"), frame, parent), mClose(new APButton(this)) {
        mClose->setNormalImage(BundleImage::named(QStringLiteral("w_close_normal")));
        mClose->setMouseEnteredImage(BundleImage::named(QStringLiteral("w_close_press")));
        mClose->setMouseDownImage(BundleImage::named(QStringLiteral("w_close_press")));
        mClose->resize(mClose->sizeHint());
        placeCloseButton();
        QObject::connect(mClose, &APButton::clicked, [this] {
            if (mCloseHandler) mCloseHandler();
        });
    }
    void setCloseHandler(std::function<void()> handler) { mCloseHandler = std::move(handler); }
    APButton* closeButton() const { return mClose; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        PlaceholderView::resizeEvent(event);
        placeCloseButton();
    }

private:
    void placeCloseButton() { mClose->move(width() - kCloseRight, kCloseTop); }

    APButton* mClose;  // owned by this widget
    std::function<void()> mCloseHandler;
};

}  // namespace nuvela
