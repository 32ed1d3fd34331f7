#pragma once
// What the three chart pages (time-sharing, K-line, tick) have in common: a chart at the
// left and a 316-px column at the right (the detail-quote panel), each a child widget that
// takes quote events and page actions. The page hands every quote event and every page
// action to the chart first and to the column second, and after the actions that (re)load
// a page (K-line period 1, product 2, refresh 5) it asks the connection front for what
// feeds both: the selected product's snapshot, the history kinds of the page and the push
// subscription. The front sends the page's snapshot and subscription again after a
// reconnect. Without a selected product nothing is sent.
//
// One quote for the whole page (PageQuote): the page follows the selected product, takes
// each quote event once and then hands it to the chart and the column, which read the
// page's quote and what the event did to it (the page lends them the quote when it
// installs them) and never apply an event themselves. When a quote event of the product
// begins a later trading day (ProductQuote), the page tells the chart and the column to
// start it (DaySync) before they see that event, and asks for the new day's history and
// snapshot. Each action that loads the page reads the product afresh, as a page opened now
// would, before the chart and the column take the action.
// After the connection of the product's type came back, the page shown asks again for
// what its chart and column hold from history (they keep showing it until the answers
// come). History is asked for the later of the server's clock and the newest quote's time.
// An answer of the page's history kinds reaches the chart and the column only when it
// answers the page's newest request of its kind: an older request's answer (the day before
// a new one began, or a request lost with the connection) never stands for the day shown.
// Nor does the answer of a server that had not begun the page's trading day yet and sent the
// day before (DayNotBegun): the parts keep awaiting the day, and the page asks for it again
// at once when a push of the product came since it asked, else with the next push or a
// second later without one.
//
// Events reach a page only while it is shown. A page that was hidden after it asked (it
// missed pushes, and a reconnect in the meantime did not reach it) asks afresh when it is
// shown again, as a refresh, unless a page action comes first; while hidden its snapshot
// is not among what a reconnect sends again.
//
// Until the real chart and column are installed the page shows an empty chart frame and a
// plain column (ChartPageStandIns.h).
//
// GUI thread only.
#include "charts/ChartPagePart.h"
#include "marketday/DayNotBegun.h"
#include "marketday/PageQuote.h"
#include "shell/DaySync.h"
#include "shell/kit/APView.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nuvela {

class Vesk3Request;

class ChartPage : public APView, public Vesk3EventListener, public MainWindowActionDelegate, public DaySync {
public:
    static constexpr int kColumnWidth = 316;

    ~ChartPage() override;

    // To the chart, then to the column.
    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    // To the chart, then to the column; then, for actions 1, 2 and 5, the request set.
    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;

    // To the chart and the column, then the day's history again.
    void startTradingDay() override;
    void resyncAfterReconnect(int32_t productType) override;
    // The page's quote of its product: its quote, push clock and trading day.
    const ProductQuote& tradingDay() const { return mQuote.quote(); }

    // Replaces the chart (or the column) with the part, which the page adopts as a child
    // and lends its quote (PageQuoteReader); the part before is deleted. An empty part puts
    // the stand-in back.
    void installChart(ChartPagePart part);
    void installColumn(ChartPagePart part);
    QWidget* chart() const { return mChart.widget; }
    QWidget* column() const { return mColumn.widget; }

    // The history kinds the page asks for after each action, in the order they are sent.
    const std::vector<int32_t>& historyKinds() const { return mHistoryKinds; }

protected:
    ChartPage(const QRect& frame, QWidget* parent, std::vector<int32_t> historyKinds, ChartPageParts parts);

    // Hands an action to the column; a page that must tell the column more overrides it.
    virtual void forwardToColumn(int32_t action, const MainWindowActionObject& object1,
                                 const MainWindowActionObject& object2);

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Slot {
        QPointer<QWidget> widget;
        Vesk3EventListener* events = nullptr;
        MainWindowActionDelegate* actions = nullptr;
    };
    enum class Side { Chart, Column };

    void install(Side side, ChartPagePart part);
    void placeParts();
    void request();
    void askHistory(std::size_t index);
    void askAgainAfterPush();
    bool heldDayBefore(const Vesk3Event& event);
    void follow(bool afresh);
    void refreshIfStill();
    void tellParts(const std::function<void(DaySync&)>& tell);
    bool isStaleHistory(const Vesk3Event& event) const;

    Slot mChart;
    Slot mColumn;
    const std::vector<int32_t> mHistoryKinds;
    bool mMissedData = true;       // hidden (or never asked) since the last request set
    bool mRefreshPending = false;  // shown again: asks afresh unless an action comes first
    PageQuote mQuote;              // of the product last asked for; its parts read it
    std::vector<DayNotBegun> mDayNotBegun;  // of each history kind
    std::vector<std::weak_ptr<const Vesk3Request>> mHistoryAsked;  // the newest request of each kind
};

}  // namespace nuvela
