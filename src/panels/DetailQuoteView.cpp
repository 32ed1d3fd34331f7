/*
 * Sets up a black panel and leaves its work to a controller, made last in the constructor because
 * it adds its widgets to this view. Events and actions pass through unchanged.
 */
#include "panels/DetailQuoteView.h"

#include "panels/DetailQuoteViewController.h"
#include "shell/kit/CocoaColor.h"

namespace nuvela {

DetailQuoteView::DetailQuoteView(QWidget* parent) : APView(parent) {
    setBackgroundColor(CocoaColor::blackColor());
    mController = std::make_unique<DetailQuoteViewController>(*this);
}

// Defined here because unique_ptr needs the complete controller type to delete it.
DetailQuoteView::~DetailQuoteView() = default;

void DetailQuoteView::readPageQuote(PageQuote& page) { mController->readPageQuote(page); }

void DetailQuoteView::onEvent(std::shared_ptr<Vesk3Event> event) { mController->onEvent(event); }

void DetailQuoteView::actionPerformed(int32_t action, const MainWindowActionObject& object1,
                                      const MainWindowActionObject& object2) {
    mController->actionPerformed(action, object1, object2);
}

void DetailQuoteView::startTradingDay() { mController->startTradingDay(); }

void DetailQuoteView::resyncAfterReconnect(int32_t productType) { mController->resyncAfterReconnect(productType); }

void DetailQuoteView::resizeEvent(QResizeEvent* event) {
    APView::resizeEvent(event);
    // Until the constructor has stored the controller there is nothing to lay out; the
    // controller's own constructor ends with a first layout.
    if (mController) mController->layoutView();
}

}  // namespace nuvela
