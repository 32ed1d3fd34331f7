#pragma once
// The detail-quote panel as a chart page holds it: the product's name and code on a strip
// at the top, and below it the split view of field tables and tick table. A page makes one
// with itself as parent (the page owns it), places it in its right-hand column and hands
// it every quote event and page action, which it passes to its controller. The view owns
// its controller.
//
//   auto* panel = new DetailQuoteView(page);
//   panel->setGeometry(page->width() - DetailQuoteViewController::kPanelWidth, 0,
//                      DetailQuoteViewController::kPanelWidth, page->height());
//   panel->controller().currentQuote();  // what the K-line chart reads
#include "quote/Vesk3EventListener.h"
#include "shell/DaySync.h"
#include "shell/MainWindowActionDelegate.h"
#include "shell/kit/APView.h"

#include <memory>

namespace nuvela {

class DetailQuoteViewController;

class DetailQuoteView : public APView, public Vesk3EventListener, public MainWindowActionDelegate, public DaySync {
    Q_OBJECT
public:
    explicit DetailQuoteView(QWidget* parent = nullptr);
    ~DetailQuoteView() override;

    DetailQuoteViewController& controller() const { return *mController; }

    // GUI thread (the connection front posts events to the page on screen).
    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;
    void startTradingDay() override;
    void resyncAfterReconnect(int32_t productType) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<DetailQuoteViewController> mController;
};

}  // namespace nuvela
