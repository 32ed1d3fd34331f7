#pragma once
// The data half of the K-line chart: what it knows before it draws.
//
//  - Page actions: a new period (action 1), a product (action 2) or a refresh (action 5)
//    clears the panes and starts a new history of the chosen base bars: the newest 120 are
//    asked first, then older pages of 201 items, the items before the oldest item held
//    (begin = max(end - 200, 0)), the first of them ending on that item itself, while the
//    user looks near the oldest bars. Any other action clears the panes and forgets the
//    history.
//  - The newest page's bars are taken by the rule every page shares (HistoryBars): oldest
//    first, one per time, every bar the server sent that can belong there (a server may
//    answer the newest 120 with 121). Older pages follow the paging every page shares
//    (HistoryPaging): paging moves by the items the bars held start from, not by what a
//    page held; a page that came short of the bars held (a server that sends a range's
//    first items only, or leaves out its end) has its rest asked at once, and its bars
//    join the chart only with it, so no item is skipped and the bars shown have no hole.
//    A server that numbers a series from the oldest bar it keeps renumbers it as bars open:
//    where a page joins is told by the time of the oldest bar held, and an answer holding
//    none of the items asked is asked again, never shown. Paging ends at item 0, at an
//    empty page or one that brings only bars held.
//  - Replies: only the answer to the one outstanding request, for the product, the kind and
//    the history (epoch) it was asked for, is taken. A failed page is asked again on the
//    next scroll or zoom, never in a loop.
//  - The store keeps the base bars; the panes get them composed to the period. Until the
//    user scrolls or zooms, older pages follow the first one until the window is full (or
//    history ends) and the panes show the newest bars filling the window; once the user
//    moved the window, a page that lands keeps the same first visible bar (by time).
//  - Pushes: the chart reads the product's quote events by the rules every page shares
//    (ProductQuote), afresh on each page action, and moves the newest bar with each push
//    (LiveBar). On a page the quote is the page's (PartQuote): the page follows the
//    product, reads it afresh and applies each event once, for the chart and the panel
//    beside it alike; a chart on its own does that with a quote of its own. When a push,
//    or a snapshot the bars do not reach, begins a later trading day, the day's totals
//    start from nothing, so the first bar of the new day takes its volume and turnover
//    from the new day alone, also when that push carries a price and no volume.
//  - After the connection came back, resync() asks the newest page again and merges it
//    over the bars held (those the outage left out appear); a history whose first page
//    never came is started afresh.
//  - Every data change, zoom step and scroll step goes to the three panes in one order:
//      history page     clearData K, V, I; addData K, I, V (all bars)
//      page action      clearData K, V, I
//      push, new bar    addData K, I, V (one bar)
//      push, same bar   updateLastData K, I, V
//      zoom step        changeLineNum I, K, V
//      scroll step      setFirstIndex K, I, V
//    (K price, V volume, I indicator pane). Older pages are asked after data changes,
//    scroll and zoom steps, never while drawing.
//
// GUI thread only: the chart hands every quote event here on the GUI thread.
#include "charts/kline/KLineBarStore.h"
#include "charts/kline/KLinePane.h"
#include "marketday/HistoryPaging.h"
#include "marketday/PageQuote.h"
#include "marketday/SessionLayout.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TKLine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace nuvela {

class APKLine;
class ProductCodeV3;
class TQuoteHisV3;
class TQuoteZipHQV3;
class Vesk3Event;

// Sends the chart's history requests (the chart: through the connection front).
class KLineHistorySender {
public:
    virtual ~KLineHistorySender() = default;
    // Sends the request on the quote client of the product type; false when it was not sent.
    virtual bool sendHistory(int32_t productType, std::shared_ptr<TQuoteHisV3> request) = 0;
};

// What the chart needs of its product.
struct KLineProduct {
    int32_t codeIndex = 0;
    int32_t productType = 0;  // 0 futures, 1 stocks
    SessionLayout sessions;   // for the trading day of a push
    static KLineProduct of(const ProductCodeV3& product);
};

// The chosen period: base history kind (2 one-minute, 3 five-minute, 4 day bars), multiple
// of the base period and period code (11..25; 0 before a period was chosen: day bars).
struct KLinePeriod {
    int32_t hisKind = 4;
    int32_t times = 1;
    int32_t periodType = 0;
    static KLinePeriod of(const APKLine& row);
    bool operator==(const KLinePeriod&) const = default;
};

class KLineData {
public:
    static constexpr int32_t kFirstPageBars = 120;
    static constexpr int32_t kOlderPageSpan = 200;
    static constexpr int32_t kOlderPageItems = kOlderPageSpan + 1;
    static constexpr int32_t kPageAheadBars = 20;  // an older page is asked below this first bar

    explicit KLineData(KLineHistorySender& sender);

    // The panes (not owned); any may be null. The indicator pane is replaced on its own.
    void setPanes(KLinePanes panes) { panes_ = panes; }
    void setIndicatorPane(KLinePane* pane) { panes_.indicator = pane; }
    const KLinePanes& panes() const { return panes_; }

    // ---- page actions ----------------------------------------------------------------
    void periodChanged(const KLinePeriod& period, std::optional<KLineProduct> product);  // action 1
    void productSelected(std::optional<KLineProduct> product);                           // action 2
    void refresh();                                                                      // action 5
    void otherAction();
    // The connection came back: the newest page again, merged (see above).
    void resync();

    // ---- quote events ----------------------------------------------------------------
    // From now on the chart reads its page's quote, which outlives it.
    void readPageQuote(PageQuote& page) { quote_.readPage(page); }
    // Snapshot replies, whole-quote pushes, field pushes and history replies; others are
    // ignored. Snapshots and pushes handed on their own count only for a chart on its own.
    void onEvent(const Vesk3Event& event);
    void onHistoryReply(const TQuoteHisV3& reply);
    void onSnapshot(const std::vector<TCurrentHQ>& records);
    void onPush(const TQuoteZipHQV3& push);

    // ---- the user ----------------------------------------------------------------------
    void zoom(int32_t step);         // > 0 fewer bars per screen, < 0 more
    void scroll(int32_t direction);  // >= 1 one bar newer, < 0 one bar older

    // ---- state -------------------------------------------------------------------------
    const KLinePeriod& period() const { return period_; }
    const std::optional<KLineProduct>& product() const { return product_; }
    const std::vector<_tKLine>& baseBars() const { return store_.bars(); }
    const std::vector<_tKLine>& bars() const { return composed_; }  // what the panes hold
    bool busy() const { return outstanding_.has_value(); }  // a history request is out
    bool pagingOpen() const { return pagingOpen_; }         // older history may follow
    int32_t reqBegin() const { return reqBegin_; }          // of the next history request
    int32_t reqEnd() const { return reqEnd_; }
    const _tCurrentHQ& lastQuote() const { return quote_->quote()._currentHQ(); }
    uint64_t epoch() const { return epoch_; }

private:
    struct Outstanding {
        std::weak_ptr<TQuoteHisV3> request;
        uint64_t epoch = 0;
        int32_t codeIndex = 0;  // as the answer carries it (16 bits)
        int32_t kind = 0;
        int32_t end = 0;
        bool firstPage = false;
        bool newestAgain = false;  // asked by resync(): merged over the bars held
    };
    enum class Trigger { DataChange, UserMove };

    void setProduct(std::optional<KLineProduct> product);
    void startHistory();
    void forgetHistory();
    void requestPage();
    void maybeRequestOlder(Trigger trigger);
    bool isAnswerToOutstanding(const TQuoteHisV3& reply) const;
    void takePage(const Outstanding& asked, const TQuoteHisV3& reply);
    void followPaging();
    void mergeNewest(const std::vector<_tKLine>& page);
    void rebuild(bool keepFirstVisible);
    void readAfresh();
    void readQuote(const ProductQuote::Reading& reading);
    struct DayTotals {
        int64_t day = 0;  // a trading day, in days since the epoch
        int64_t volume = 0;
        int64_t money = 0;
    };
    int64_t tradingDayOf(int64_t wireTime) const;
    int64_t barsDayOf(const _tKLine& bar) const;
    std::optional<DayTotals> countNewestDay() const;
    DayTotals countedByTheQuote(const _tCurrentHQ& before) const;
    void livePush(const ProductQuote::Reading& push);
    void openDayFromQuote();
    void showNewestChange();
    int32_t priceFirstIndex() const;

    void clearPanes();
    void addToPanes(std::span<const _tKLine> bars);
    void updateLastInPanes(const _tKLine& bar);
    void scrollPanes(int32_t delta);

    KLineHistorySender& sender_;
    KLinePanes panes_;
    KLinePeriod period_;
    std::optional<KLineProduct> product_;
    KLineBarStore store_;
    std::vector<_tKLine> composed_;
    HistoryPaging paging_{kOlderPageItems};

    uint64_t epoch_ = 0;
    std::optional<Outstanding> outstanding_;
    bool historyStarted_ = false;   // the first page of this history has landed
    bool pagingOpen_ = false;
    bool waitForUserMove_ = false;  // a failed request is asked again on scroll or zoom only
    bool userMoved_ = false;        // the user scrolled or zoomed since this history began
    int32_t reqBegin_ = -1;
    int32_t reqEnd_ = kFirstPageBars;

    PartQuote quote_;
    // The day totals the bars count of their newest trading day, pushes included; none
    // until a page shows where that day begins and no push came since.
    std::optional<DayTotals> counted_;
};

}  // namespace nuvela
