#pragma once
// The K-line chart of the K-line page: the price pane (candlesticks or OHLC bars with three
// averages), the volume pane and one indicator pane chosen from the context menu, with the
// title, the cross-hair with its time label, the indicator read-out and the floating bar
// box, zoom (up and down arrows, wheel), scroll (left and right arrows) and paging of older
// bars through the K-line data model.
//
// Every data change, zoom or scroll step and every resize prepares the panes' drawings;
// painting only walks them. GUI thread only.
#include "charts/kline/KLineData.h"
#include "charts/kline/KLineFrontSender.h"
#include "charts/panes/IndicatorPane.h"
#include "charts/panes/PricePane.h"
#include "charts/panes/SharedBarColumns.h"
#include "quote/Vesk3EventListener.h"
#include "shell/DaySync.h"
#include "shell/MainWindowActionDelegate.h"

#include <QMenu>
#include <QPointF>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

namespace nuvela {

class APProgressIndicator;
class ChartPainter;
class FrameCoalescer;
class LeftHQView;

class KLineView : public QWidget, public Vesk3EventListener, public MainWindowActionDelegate, public DaySync,
                  public PageQuoteReader {
    Q_OBJECT
public:
    // The tag the chart starts with: not in the menu table, so KDJ.
    static constexpr int32_t kStartIndicatorTag = 31;

    // `sender` sends the history requests; by default through the connection front under
    // the parent page's key.
    explicit KLineView(QWidget* page, std::unique_ptr<KLineHistorySender> sender = nullptr);
    ~KLineView() override;

    // The chart reads its page's quote (KLineData).
    void readPageQuote(PageQuote& page) override { mData->readPageQuote(page); }
    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    // The chart follows a new trading day from the pushes themselves (the new day's bar
    // opens with its first push); after a reconnect it merges the newest page again.
    void startTradingDay() override {}
    void resyncAfterReconnect(int32_t productType) override;
    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;

    // The user's steps, as the keys, the wheel and the menu give them.
    void zoom(int32_t step);
    void scroll(int32_t direction);
    void chooseIndicator(int32_t tag, const QString& title);

    // Paints the whole chart through the painter (paintEvent, tests and benchmarks), or
    // only what covers `region` (the painter clipped to it).
    void paintChart(ChartPainter& painter) const;
    void paintChart(ChartPainter& painter, const QRect& region) const;

    // What decides how much of the chart a data step changed: the window and the scales.
    struct Layout {
        int32_t bars = 0, first = 0, perScreen = 0;
        ValueRange price, volume, indicator;
        int32_t crossBar = -1;
        bool operator==(const Layout&) const = default;
    };
    Layout layout() const;
    // The part of the chart to repaint after a data step from `before`. When only the
    // newest bar changed within the same window and price scale: its slot and the one
    // before it over the whole height, and the plot and labels of each lower pane whose
    // scale moved. Else the whole chart.
    QRegion changedArea(const Layout& before) const;

    const KLineData& data() const { return *mData; }
    KLineData& data() { return *mData; }
    const PricePane& pricePane() const { return mPrice; }
    PricePane& pricePane() { return mPrice; }
    const IndicatorPane& volumePane() const { return *mVolume; }
    const IndicatorPane& indicatorPane() const { return *mIndicator; }
    const SharedBarColumns& columns() const { return mColumns; }
    int32_t indicatorTag() const { return mIndicatorTag; }
    // The indicator menu, built from the indicator catalogue (again if it was empty).
    QMenu* indicatorMenu();
    LeftHQView* barBox() const { return mBox; }
    APProgressIndicator* busyIndicator() const { return mBusy; }
    // The bar under the cross-hair, -1 when none.
    int32_t crossHairBar() const { return mCrossBar; }
    // Whether a click turned the cross-hair on (it and the bar box show over a bar only).
    bool crossHairOn() const { return mCrossHairOn; }
    QString crossHairTimeText() const { return mCrossTime; }
    QString titleText() const;

    // Prepares every pane for the current size (after a data, zoom or scroll step).
    void preparePanes();
    // Pushes applied that are drawn once the frame is over, and how often pushes were drawn.
    bool pushesPending() const;
    int pushRefreshes() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildMenu();
    bool panesChanged() const;
    void refreshChangedPanes();
    void afterStep();
    // The pointer at p: kept over the chart, (0, 0) outside it.
    void notePointer(QPointF p);
    void followPointer();
    void showBusy();
    // Hides the bar box and drops its bar and the cross-hair's (another product or period).
    void forgetBarBox();
    // Gives the bar box the form and frame that keep its rows inside the chart.
    void placeBarBox();

    SharedBarColumns mColumns;
    PricePane mPrice{mColumns};
    std::unique_ptr<IndicatorPane> mVolume;
    std::unique_ptr<IndicatorPane> mIndicator;
    std::unique_ptr<KLineHistorySender> mSender;
    std::unique_ptr<KLineData> mData;

    // Pushes are drawn at most once a frame: the layout shown before them, and each pane's
    // change count at its last preparation.
    FrameCoalescer* mRefresh = nullptr;
    Layout mShownLayout;
    std::array<uint64_t, 3> mPrepared{};

    LeftHQView* mBox = nullptr;
    bool mBoxFits = true;  // a form of the bar box keeps every row inside the chart
    APProgressIndicator* mBusy = nullptr;
    QMenu* mMenu = nullptr;
    int32_t mIndicatorTag = kStartIndicatorTag;
    QString mProductName;
    QString mPeriodName;
    int32_t mPeriodType = 0;
    QPointF mPointer;  // (0, 0): outside the chart
    bool mCrossHairOn = false;  // a click turns it on, the next off
    int32_t mCrossBar = -1;
    QString mCrossTime;
    int32_t mWheelRemainder = 0;
};

}  // namespace nuvela
