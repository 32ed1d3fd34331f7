#include "panels/DetailQuoteView.h"

#include "panels/DetailQuoteViewController.h"
#include "shell/kit/CocoaColor.h"

namespace nuvela {

DetailQuoteView::DetailQuoteView(DetailQuoteViewController& controller, QWidget* parent)
    : APView(parent), mController(controller) {
    setBackgroundColor(CocoaColor::blackColor());
}

void DetailQuoteView::onEvent(std::shared_ptr<Vesk3Event> event) { mController.onEvent(event); }

void DetailQuoteView::actionPerformed(int32_t action, const MainWindowActionObject& object1,
                                      const MainWindowActionObject& object2) {
    mController.actionPerformed(action, object1, object2);
}

void DetailQuoteView::resizeEvent(QResizeEvent* event) {
    APView::resizeEvent(event);
    mController.layoutView();
}

}  // namespace nuvela
