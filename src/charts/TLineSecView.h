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
//    holds the previous close (the page's ProductQuote, read afresh whenever the page
//    loads); a push that adds to the day's volume appends a deal.
//  - A new trading day empties the chart and waits for that day's deals (the page asks for
//    them); after a reconnect the chart keeps its deals until the day's deals come again.
//    Deals that pushes make meanwhile join behind the answer (TickChartData). Only a good
//    answer (result code 0) is taken.
//  - The wheel (one step per 120 units) and the Up and Down keys zoom, a drag and the Left
//    and Right keys pan; the view follows new deals only while it shows the newest one.
//  - A click shows or hides the cross-hair with the floating detail box; the box always
//    shows the deal under the pointer.
//
// Events are matched by the product's code index and by the client that delivered them
// (futures or stocks), so a stock's push never reaches a future of the same code. Events,
// the awaited day, the busy indicator and the pointer are DayChartView's, shared with the
// intraday chart. GUI thread only.
#include "charts/DayChartView.h"
#include "charts/TickScene.h"
#include "charts/record/TickChartData.h"

#include <cstdint>
#include <optional>

namespace nuvela {

class TLineSecView : public DayChartView {
    Q_OBJECT
public:
    static constexpr int kWheelStep = 120;  // angleDelta units of one zoom step

    explicit TLineSecView(QWidget* parent = nullptr);
    ~TLineSecView() override;

    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;
    void startTradingDay() override;

    void paintChart(ChartPainter& painter) override;

    const TickChartData& data() const { return mData; }
    const TickScene& scene();
    // The deal under the pointer, whether or not the cross-hair is shown.
    std::optional<int32_t> pointedTick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void onPush(const ProductQuote::Reading& push) override;
    void onHistory(const TQuoteHisV3& history) override;
    void noteSnapshot(const _tCurrentHQ& snapshot) override;
    void awaitReload() override;
    void feedDetailBox() override;

private:
    void chooseProduct(const ProductPtr& product);
    void windowMoved(bool moved);
    void prepareIfNeeded(const ChartPainter& painter);
    void paintCrossHair(ChartPainter& painter);
    int64_t referencePrice() const;

    TickChartData mData;
    TickScene mScene;
    std::optional<QPointF> mDragFrom;  // where a drag last moved the window
    bool mDragged = false;             // the press became a drag, not a click
    int mWheelRest = 0;                // wheel units not yet worth a step
};

}  // namespace nuvela
