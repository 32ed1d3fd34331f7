#pragma once
// The data-detail page (view id 6): for the selected product, the day's ticks, the day's
// minute records or K-line bars of one of thirteen periods, picked on a strip of fifteen
// tabs along the bottom. The page asks the quote server for history (TQuoteHisV3) and
// lists the answer oldest first with the newest row selected. Periods the server does not
// keep are composed from one-minute, five-minute or daily bars; for them a back-fill fetches
// up to 2,000 older base bars once the first answer tells where the newest ones start, and
// the list grows backwards when they join the bars held (a server that cuts a page short
// is asked the rest first, one that renumbers its series as bars open is followed by time).
//
// Answers are taken by the rules every page shares: the day's deals as the tick table and
// the tick chart take them (DayTickList), its previous close the reference record's
// wherever the server put it; the minutes as the intraday chart takes them (DayMinutes);
// the bars as the K-line chart takes them (HistoryBars), one per time, however the server
// counted the page.
//
// When the history exchange fails (refused, broken, past its deadline) the page says in
// one line that the data could not be loaded, instead of an empty list; the next tab
// pick, product selection or refresh asks again.
//
// The page follows the product's day as the charts do: it asks for the product's snapshot
// and pushes beside its history, and asks its history again when the product begins a
// later trading day (ProductQuote, the rule every page shares) and after the good logon
// that ends an outage of the product's connection. An answer of the day's ticks or minutes
// that a server which had not begun the day shown sent of the day before is no answer
// (DayNotBegun): the day is asked again once a push of the product shows the server moved on,
// or a second later without one.
//
// Answers reach the page on the GUI thread through the connection front, and only while
// it is on screen. Every tab pick, product selection and refresh starts a new request
// epoch: an answer counts only when it is the reply to the request outstanding now and
// names the product and kind asked, so a late answer of an earlier tab or product never
// lands in the list. Rows keep the decimals, zone and reference price of the product
// they were asked for.
//
// GUI thread only.
#include "foundation/catalogue/ProductCodeV3.h"
#include "marketday/DayNotBegun.h"
#include "marketday/HistoryPaging.h"
#include "marketday/ProductQuote.h"
#include "quote/Vesk3EventListener.h"
#include "quote/messages/TKLine.h"
#include "quotelist/HistoryCell.h"
#include "shell/DaySync.h"
#include "shell/MainWindowActionDelegate.h"
#include "shell/kit/APView.h"
#include "shell/kit/TabsViewActionDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nuvela {

class APLabel;
class APTableView;
class DetailTableModel;
class TQuoteHisV3;
class TabsView;

class DetailView : public APView,
                   public Vesk3EventListener,
                   public MainWindowActionDelegate,
                   public TabsViewActionDelegate,
                   public DaySync {
public:
    static constexpr int kTitleHeight = 20;
    static constexpr int kTitleMargin = 10;  // the title line's room: the page's width less this at each side
    static constexpr int kTableHeightLoss = 50;  // the table is the page's height less this
    static constexpr int kTabStripHeight = 20;
    static constexpr int kRowHeight = 25;
    static constexpr int kHeaderHeight = 25;
    static constexpr int kFirstColumnWidth = 180;
    static constexpr int kColumnWidth = 90;
    static constexpr int kMinimumColumnWidth = 60;
    static constexpr int kMaximumColumnWidth = 500;
    static constexpr int32_t kNewestBars = 255;      // the first request of a bar tab: the newest 255
    static constexpr int32_t kBackFillSpan = 2000;   // the back-fill reaches this far before them

    explicit DetailView(const QRect& frame, QWidget* parent = nullptr);
    ~DetailView() override;

    // A tab was clicked: it becomes the tab shown and its data is asked for.
    void tabsViewActionPerformed(int selected) override;
    // Product selected (2) and refresh (5) ask again for the tab shown; others are ignored.
    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;
    // History answers; the product's snapshots and pushes only tell when its day changes.
    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    // The tab shown is asked again: at a new trading day, and after an outage of the
    // connection of the product's type.
    void startTradingDay() override;
    void resyncAfterReconnect(int32_t productType) override;

    // Empties the list and asks for the tab's data for the selected product. Without a
    // product the title is empty and nothing is sent; a tab outside 0..14 only empties
    // the list.
    void requestData(int tab);

    int tabSelectIndex() const { return mTabSelectIndex; }
    uint64_t epoch() const { return mEpoch; }
    const ProductPtr& requestedProduct() const { return mProduct; }
    const ProductQuote& productQuote() const { return mQuote; }
    const HistoryCellContext& cellContext() const { return mContext; }
    // The title line: the product's name, its English name and the tab's; the label shows
    // it whole where the page's width holds it, else cut at its end with "…".
    QString titleText() const { return mTitle; }
    APLabel* titleLabel() const { return mLabelProductCode; }
    // The line saying the data could not be loaded (hidden unless the last request failed).
    APLabel* loadFailedLabel() const { return mLoadFailed; }
    APTableView* tableView() const { return mTableView; }
    TabsView* tabView() const { return mTabView; }
    DetailTableModel* model() const { return mModel; }
    const std::vector<TKLine>& baseBars() const { return mBaseBars; }  // of a composed tab
    bool awaitingHistory() const { return mPending.has_value(); }    // an answer is yet to come

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The request outstanding now: only its answer is taken.
    struct PendingHistory {
        std::weak_ptr<TQuoteHisV3> request;
        uint64_t epoch = 0;
        int32_t codeIndex = 0;
        int32_t kind = 0;
    };

    void layoutSubviews();
    void applyColumns();
    void setTitle(int tab);
    void showTitle();
    void requestACCData();
    void requestACMData();
    void reqeustKLineData(int32_t kind);
    void reqeustKLineData(int32_t kind, int32_t beginIndex, int32_t endIndex);
    void sendHistory(int32_t kind, int32_t beginIndex, int32_t endIndex, bool dated);
    void followProductDay();
    bool isAnswerToPending(const TQuoteHisV3& answer) const;
    void showAnswer(const TQuoteHisV3& answer);
    void composeAnswer(const TQuoteHisV3& answer);
    void selectLastRow();
    void showLoadFailed();

    APLabel* mLabelProductCode;   // children owned by this widget
    QString mTitle;
    APTableView* mTableView;
    DetailTableModel* mModel;
    TabsView* mTabView;
    APLabel* mLoadFailed;

    int mTabSelectIndex;
    uint64_t mEpoch = 0;
    ProductPtr mProduct;                  // the product the rows were asked for
    HistoryCellContext mContext;          // its decimals, zone and reference price
    int32_t mBaseHisKind = 2;
    int32_t mKlineToType = -1;
    unsigned mSendDataRecondCount = 0;    // bar requests of this tab: 1 after the first, 2 after the back-fill
    int32_t mBeginIndex = 0;
    int32_t mEndIndex = 0;
    std::vector<TKLine> mBaseBars;        // base bars of a composed tab, oldest first
    HistoryPaging mBackFill{kBackFillSpan + 1, HistoryPaging::PageSpan::Whole};  // the bars before the newest
    std::optional<PendingHistory> mPending;
    ProductQuote mQuote;                  // the product's day, from its snapshot and pushes
    DayNotBegun mDayNotBegun;             // of the day's history asked
};

}  // namespace nuvela
