#pragma once
// The intraday (time-sharing) chart of the time-sharing page: the day's minute prices,
// average price, volumes and open interest laid onto the product's trading windows, growing
// with the live pushes. It takes the page's quote events and page actions and sends nothing
// itself (the page asks for the snapshot, the minute history and the pushes).
//
//  - A page action empties the chart and waits for the minute history of the product
//    selected now; only the first such answer after the action is laid in, and the busy
//    indicator turns until it (or its failure) arrives.
//  - The snapshot and whole-quote pushes of the product date its pushes (PushClock); a push
//    updates the newest minute or opens the next ones.
//  - A click shows or hides the cross-hair with the floating detail box; the pointer, or
//    the Left and Right keys, pick the minute it shows; Escape hides it.
//
// GUI thread only.
#include "charts/IntradayScene.h"
#include "charts/record/IntradayMinutes.h"
#include "charts/record/PushClock.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/Vesk3EventListener.h"
#include "quote/messages/TCurrentHQ.h"
#include "shell/MainWindowActionDelegate.h"

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace nuvela {

class APProgressIndicator;
class FrameCoalescer;
class LeftDetView;
class TQuoteHisV3;
class TQuoteZipHQV3;

class TLineView : public QWidget, public Vesk3EventListener, public MainWindowActionDelegate {
    Q_OBJECT
public:
    explicit TLineView(QWidget* parent = nullptr);
    ~TLineView() override;

    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;

    // The whole drawing pass, cross-hair included, into any painter.
    void paintChart(ChartPainter& painter);

    const IntradayMinutes& minutes() const { return mMinutes; }
    const ProductPtr& product() const { return mProduct; }
    const IntradayScene& scene();
    LeftDetView* detailBox() const { return mDetailBox; }
    APProgressIndicator* busyIndicator() const { return mBusy; }
    bool awaitingHistory() const { return mAwaitingHistory; }
    // The minute under the cross-hair while it is shown.
    std::optional<int32_t> crossSlot() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void takeProduct(const ProductPtr& product);
    void onHistory(const TQuoteHisV3& history);
    void onSnapshots(const std::vector<TCurrentHQ>& records);
    void onPush(const TQuoteZipHQV3& push);
    void dataChanged();
    void prepareIfNeeded(const ChartPainter& painter);
    void feedDetailBox();
    void paintCrossHair(ChartPainter& painter);
    int64_t referencePrice() const;

    IntradayMinutes mMinutes;
    PushClock mPushClock;
    IntradayScene mScene;
    bool mSceneDirty = true;
    FrameCoalescer* mRepaint = nullptr;  // a child: repaints once a frame
    ProductPtr mProduct;
    std::optional<_tCurrentHQ> mSnapshot;  // the product's last snapshot
    bool mAwaitingHistory = false;
    std::optional<QPointF> mPointer;      // inside the chart
    std::optional<int32_t> mKeySlot;       // picked by the keys since the pointer last moved
    LeftDetView* mDetailBox = nullptr;     // child
    APProgressIndicator* mBusy = nullptr;  // child
};

}  // namespace nuvela
