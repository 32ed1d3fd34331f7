#pragma once
// The host of the trade panel under the page area (toggled by view id 8): the panel fills
// it, and the host's close button lies over the panel, 10 from the top and 40 from the
// right edge; its press calls the close handler (the view manager hides the panel).
// Header only: the chart pages' library does not link the trade windows, the main
// window's library does.
#include "shell/kit/APButton.h"
#include "shell/kit/APView.h"
#include "shell/kit/BundleImage.h"
#include "tradeui/TradeMainView.h"

#include <functional>
#include <utility>

namespace nuvela {

class APTradeView : public APView {
public:
    static constexpr int kCloseTop = 10;
    static constexpr int kCloseRight = 40;

    explicit APTradeView(const QRect& frame, QWidget* parent = nullptr)
        : APView(frame, parent),
          mTradeView(new TradeMainView(QRect(0, 0, frame.width(), frame.height()), this)),
          mClose(new APButton(this)) {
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
    TradeMainView* tradeMainView() const { return mTradeView; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        APView::resizeEvent(event);
        mTradeView->setGeometry(0, 0, width(), height());
        placeCloseButton();
    }

private:
    void placeCloseButton() {
        mClose->move(width() - kCloseRight, kCloseTop);
        mClose->raise();
    }

    TradeMainView* mTradeView;  // owned by this widget
    APButton* mClose;           // owned by this widget
    std::function<void()> mCloseHandler;
};

}  // namespace nuvela
