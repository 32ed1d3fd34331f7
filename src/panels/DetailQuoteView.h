#pragma once
// The detail-quote panel as a chart page holds it: the product's name and code on a strip
// at the top, and below it the split view of field tables and tick table. It is the column
// of every chart page: the page makes it from the factory it was given, with itself as
// parent (the page owns it), places it in its right-hand column and hands it every quote
// event, page action and day's resync (DaySync), which it passes to its controller, and
// lends it its quote (PageQuoteReader), which the controller reads from then on. The view
// owns its controller; the panel's deals are the controller's.
//
//   ChartPageParts parts{chartFactory,
//                        [](QWidget* page) -> ChartPagePart { return new DetailQuoteView(page); }};
#include "marketday/PageQuote.h"
#include "quote/Vesk3EventListener.h"
#include "shell/DaySync.h"
#include "shell/MainWindowActionDelegate.h"
#include "shell/kit/APView.h"

#include <memory>

namespace nuvela {

class DetailQuoteViewController;

class DetailQuoteView : public APView, public Vesk3EventListener, public MainWindowActionDelegate, public DaySync,
                        public PageQuoteReader {
    Q_OBJECT
public:
    explicit DetailQuoteView(QWidget* parent = nullptr);
    ~DetailQuoteView() override;

    DetailQuoteViewController& controller() const { return *mController; }

    void readPageQuote(PageQuote& page) override;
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
