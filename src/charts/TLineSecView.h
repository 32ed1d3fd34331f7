#pragma once
// The tick chart of the tick page: every deal of the product's trading day as a price line
// over one volume bar per deal, growing with the live pushes. It takes the page's quote
// events and page actions and sends nothing itself (the page asks for the snapshot, the
// day's deals and the pushes).
//
//  - A page action waits for the day's deals of the product selected now; only the first
//    such answer after the action is taken, and the busy indicator turns until it (or its
//    failure) arrives. A change of product empties the chart at once.
//  - Snapshots and whole-quote pushes of the product give the quote that dates pushes and
//    holds the previous close; a push that adds to the day's volume appends a deal.
//  - The wheel (one step per 120 units) and the Up and Down keys zoom, a drag and the Left
//    and Right keys pan; the view follows new deals only while it shows the newest one.
//  - A click shows or hides the cross-hair with the floating detail box; the box always
//    shows the deal under the pointer.
//
// Events are matched by the product's code index and by the client that delivered them
// (futures or stocks), so a stock's push never reaches a future of the same code.
// GUI thread only.
#include "charts/TickScene.h"
#include "charts/record/TickChartData.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/Vesk3EventListener.h"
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
class TCurrentHQ;
class TQuoteHisV3;

class TLineSecView : public QWidget, public Vesk3EventListener, public MainWindowActionDelegate {
    Q_OBJECT
public:
    static constexpr int kWheelStep = 120;  // angleDelta units of one zoom step

    explicit TLineSecView(QWidget* parent = nullptr);
    ~TLineSecView() override;

    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;

    // The whole drawing pass, cross-hair included, into any painter.
    void paintChart(ChartPainter& painter);

    const TickChartData& data() const { return mData; }
    const ProductPtr& product() const { return mProduct; }
    const TickScene& scene();
    LeftDetView* detailBox() const { return mDetailBox; }
    APProgressIndicator* busyIndicator() const { return mBusy; }
    bool awaitingHistory() const { return mAwaitingHistory; }
    // The deal under the pointer, whether or not the cross-hair is shown.
    std::optional<int32_t> pointedTick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void takeProduct(const ProductPtr& product);
    void onHistory(const TQuoteHisV3& history);
    void onSnapshots(const std::vector<TCurrentHQ>& records);
    void dataChanged();
    void windowMoved(bool moved);
    void prepareIfNeeded(const ChartPainter& painter);
    void feedDetailBox();
    void paintCrossHair(ChartPainter& painter);
    int64_t referencePrice() const;

    TickChartData mData;
    TickScene mScene;
    bool mSceneDirty = true;
    FrameCoalescer* mRepaint = nullptr;  // a child: repaints once a frame
    ProductPtr mProduct;
    bool mAwaitingHistory = false;
    std::optional<QPointF> mPointer;     // over the chart
    std::optional<QPointF> mDragFrom;    // where a drag last moved the window
    bool mDragged = false;               // the press became a drag, not a click
    int mWheelRest = 0;                  // wheel units not yet worth a step
    LeftDetView* mDetailBox = nullptr;     // child
    APProgressIndicator* mBusy = nullptr;  // child
};

}  // namespace nuvela
