#pragma once
// The view of the detail-quote panel: the product's name and code on a strip at the top,
// and below it the split view of field tables and tick table. It is what a chart page
// places in its right-hand column; the page hands it every quote event and page action,
// which it passes to its controller.
#include "quote/Vesk3EventListener.h"
#include "shell/MainWindowActionDelegate.h"
#include "shell/kit/APView.h"

namespace nuvela {

class DetailQuoteViewController;

class DetailQuoteView : public APView, public Vesk3EventListener, public MainWindowActionDelegate {
    Q_OBJECT
public:
    DetailQuoteView(DetailQuoteViewController& controller, QWidget* parent);

    DetailQuoteViewController& controller() const { return mController; }

    // GUI thread (the connection front posts events to the page on screen).
    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DetailQuoteViewController& mController;  // owns this view
};

}  // namespace nuvela
