#pragma once
// The intraday (time-sharing) chart of the time-sharing page: the day's minute prices,
// average price, volumes and open interest laid onto the product's trading windows, growing
// with the live pushes. It takes the page's quote events and page actions and sends nothing
// itself (the page asks for the snapshot, the minute history and the pushes).
//
//  - A page action empties the chart and waits for the minute history of the product
//    selected now; only the first such answer after the action is laid in, and the busy
//    indicator turns until it (or its failure) arrives.
//  - The snapshot and whole-quote pushes of the product date its pushes (the page's
//    ProductQuote, read afresh whenever the page loads); a push updates the newest minute
//    or opens the next ones.
//  - A new trading day empties the chart and waits for that day's minutes (the page asks
//    for them); after a reconnect the chart keeps what it shows until the day's minutes
//    come again. Pushes that arrive meanwhile are laid in again after the answer (at most
//    as many as a page holds deals for the day's answer, the newest kept). Only a good
//    answer (result code 0) is laid in.
//  - A click shows or hides the cross-hair with the floating detail box; the pointer, or
//    the Left and Right keys, pick the minute it shows; Escape hides it.
//
// Events, the awaited day, the busy indicator and the pointer are DayChartView's, shared
// with the tick chart. GUI thread only.
#include "charts/DayChartView.h"
#include "charts/IntradayScene.h"
#include "charts/record/IntradayMinutes.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace nuvela {

class TLineView : public DayChartView {
    Q_OBJECT
public:
    explicit TLineView(QWidget* parent = nullptr);
    ~TLineView() override;

    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;
    void startTradingDay() override;

    void paintChart(ChartPainter& painter) override;

    const IntradayMinutes& minutes() const { return mMinutes; }
    const IntradayScene& scene();
    // The minute under the cross-hair while it is shown.
    std::optional<int32_t> crossSlot() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void onPush(const ProductQuote::Reading& push) override;
    void onHistory(const TQuoteHisV3& history) override;
    void noteSnapshot(const _tCurrentHQ& snapshot) override;
    void awaitReload() override;
    void feedDetailBox() override;

private:
    void chooseProduct(const ProductPtr& product);
    void placePush(int64_t time, const _tCurrentHQ& fields);
    // Waits for the day's minutes; pushes from now on are held to be laid in after them.
    void awaitDay(bool showBusy);
    void prepareIfNeeded(const ChartPainter& painter);
    void paintCrossHair(ChartPainter& painter);
    int64_t referencePrice() const;

    IntradayMinutes mMinutes;
    IntradayScene mScene;
    std::optional<_tCurrentHQ> mSnapshot;  // the product's last snapshot
    // What a minute takes from a push placed while the day's minutes are awaited.
    struct HeldPush {
        int64_t time;
        int64_t lastPrice, averagePrice, bidPrice, askPrice, volume, openInterest;
    };
    std::deque<HeldPush> mHeldPushes;
    std::optional<int32_t> mKeySlot;    // picked by the keys since the pointer last moved
};

}  // namespace nuvela
